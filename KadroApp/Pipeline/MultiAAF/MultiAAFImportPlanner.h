#pragma once
// Under which names each entry of a multi-AAF job is imported: a merged track fed by one entry alone
// takes that entry's first track under its own name, every other track arrives on a staging track
// named after itself and unique across the job.
#include "KadroApp/Pipeline/MultiAAF/MultiAAFNamePool.h"

#include "KadroApp/Pipeline/MultiAAF/MultiAAFEntryImportPlan.h"
#include "KadroShared/Models/MultiAAF/MultiAAFManifestEntry.h"

#include <set>
#include <string>
#include <vector>

namespace kadro {

class MultiAAFImportPlanner {
public:
    // Merged track names that placements of two or more entries name.
    static std::set<std::string> sharedMergedTrackNames(const std::vector<MultiAAFManifestEntry>& entries);
    // Call once per entry, in entry order, with the job's one pool.
    static MultiAAFEntryImportPlan plan(const MultiAAFManifestEntry& entry, MultiAAFNamePool& pool,
                                        const std::set<std::string>& sharedMergedNames);
};

} // namespace kadro
