#pragma once
// Where the clips of a multi-AAF job go after the import: from the track each entry's track arrived on
// to the merged project's track, and the earliest start each import name is expected to hold.
#include "KadroApp/Pipeline/MultiAAF/MultiAAFEntryImportPlan.h"
#include "KadroShared/Models/MultiAAF/MultiAAFManifest.h"
#include "KadroShared/Models/Project/ClipMovement.h"
#include "KadroShared/Models/Project/Project.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kadro {

class MultiAAFMovements {
public:
    // Landing tracks in project order, clips in track order; a clip whose owner has no import name for
    // its track is logged and left out.
    static std::vector<ClipMovement> movements(const Project& merged, const MultiAAFManifest& manifest,
                                               const std::map<std::int64_t, MultiAAFEntryImportPlan>& plans,
                                               const std::set<std::int64_t>& failedEntries);
    // Import name to the earliest target-timeline start of entry `entryIndex`'s clips on it.
    static std::map<std::string, std::int64_t> stagedTrackTargets(const Project& merged,
                                                                  const MultiAAFManifest& manifest,
                                                                  std::int64_t entryIndex,
                                                                  const MultiAAFEntryImportPlan& plan);
};

} // namespace kadro
