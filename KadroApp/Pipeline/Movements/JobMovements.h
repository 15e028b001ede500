#pragma once
// A job's clip movements and track renames, in the names the tracks bear in Pro Tools right now.
#include "KadroShared/Models/Jobs/ImportJob.h"
#include "KadroShared/Models/Project/ClipMovement.h"

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace kadro {

struct JobMovements {
    // A project track's Pro Tools name -> the name it received for the import.
    using RenamedForImport = std::map<std::string, std::string>;
    // A project track -> the name it bears in Pro Tools now.
    using LiveNames = std::unordered_map<EntityID<Track>, std::string>;

    struct Rename {
        EntityID<Track> track;
        std::string current;
        std::string wanted;
        bool operator==(const Rename&) const = default;
    };

    // The planned movements with both track names passed through the import renames.
    static std::vector<ClipMovement> movements(const ImportJob& job,
                                               const RenamedForImport& renamedForImport);
    // One rename per scoped edited track whose current name is set and differs from the wanted one.
    static std::vector<Rename> renames(const ImportJob& job, const RenamedForImport& renamedForImport,
                                       const LiveNames& liveNames);
};

} // namespace kadro
