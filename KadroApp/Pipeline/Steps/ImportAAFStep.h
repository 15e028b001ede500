#pragma once
// Imports the job's first AAF into the open session, matching tracks by name: from a copy whose tracks
// carry their collision renames (and names ending in ".<digits>") when needed, with a marker named
// after the AAF at the project start (labelled on the session's clock). New tracks that are tracks the
// user removed come back with the import and are deleted again; any other new track is kept and warned
// about. Afterwards the session's clips are counted against the AAF's, and missing ones are warned about
// by name.
#include "KadroApp/AAF/AAFTrackRenaming.h"
#include "KadroApp/Pipeline/Steps/ConfiguredStep.h"

#include "KadroShared/Models/Project/Project.h"

#include <map>
#include <memory>
#include <set>
#include <string>

namespace kadro {

class ImportAAFStep final : public ConfiguredStep {
public:
    ImportAAFStep(std::string name, ImportRow row, ImportFailurePolicy failurePolicy,
                  std::shared_ptr<const AAFTrackRenaming> renamer)
        : ConfiguredStep(std::move(name), row, failurePolicy), renamer(std::move(renamer)) {}

    const std::shared_ptr<const AAFTrackRenaming> renamer;

    asio::awaitable<void> run(ImportRunContext& context) override;

    // Sound-track index -> the name the copy must give it.
    static std::map<std::int64_t, std::string>
    trackRenames(const Project& original, const std::map<std::string, std::string>& renamedForImport);
    // The names under which the original's audio tracks that the edit removed arrive in the session.
    static std::set<std::string>
    removedTrackImportNames(const Project& original, const Project& edited,
                            const std::map<std::string, std::string>& renamedForImport);
};

} // namespace kadro
