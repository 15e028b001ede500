#pragma once
// How the material of a multi-AAF job is gathered: the tracks of an entry whose clips move to their
// merged track, what becomes of each staging track at the end, and clip ranges joined into runs.
#include "KadroApp/Pipeline/MultiAAF/MultiAAFEntryImportPlan.h"
#include "KadroApp/Pipeline/MultiAAF/MultiAAFStagingTrack.h"
#include "KadroApp/Pipeline/MultiAAF/MultiAAFTrackConsolidation.h"
#include "KadroApp/Pipeline/MultiAAF/SampleRange.h"
#include "KadroShared/Models/MultiAAF/MultiAAFManifest.h"
#include "KadroShared/Models/Project/Project.h"

#include <cstdint>
#include <map>
#include <set>
#include <vector>

namespace kadro {

class MultiAAFConsolidation {
public:
    // Sorted by `fromTrack`, then `originalTrackName`; empty for an index outside the entries.
    static std::vector<MultiAAFTrackConsolidation> triples(std::int64_t forEntry, const MultiAAFManifest& of,
                                                           const MultiAAFEntryImportPlan& plan);
    // Entries in ascending index, each in its AAF's track order; no project track, each name once.
    static std::vector<MultiAAFStagingTrack>
    stagingTracks(const Project& in, const MultiAAFManifest& manifest,
                  const std::map<std::int64_t, MultiAAFEntryImportPlan>& plans,
                  const std::set<std::int64_t>& failedEntries);
    // Ranges that overlap, touch or lie at most `mergeGap` apart become one run; ascending.
    static std::vector<SampleRange> contiguousRuns(std::vector<SampleRange> ranges, std::int64_t mergeGap);
};

} // namespace kadro
