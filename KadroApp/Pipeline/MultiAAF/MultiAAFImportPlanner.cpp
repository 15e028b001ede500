/*
 * Chooses an import name for each raw track, using either its merged track's name or a unique one
 * from the job's pool. The shared names must be gathered over all entries before the first plan is
 * made, and the pool carries state from one entry to the next.
 */
#include "KadroApp/Pipeline/MultiAAF/MultiAAFImportPlanner.h"

#include <map>

namespace kadro {

std::set<std::string>
MultiAAFImportPlanner::sharedMergedTrackNames(const std::vector<MultiAAFManifestEntry>& entries) {
    // Holds entry indexes in a set, so an entry with several placements on one merged track counts
    // once and does not make that name shared.
    std::map<std::string, std::set<std::size_t>> entriesByName;
    for (std::size_t i = 0; i < entries.size(); ++i)
        for (const auto& p : entries[i].placements)
            entriesByName[p.mergedTrackName].insert(i);
    std::set<std::string> out;
    for (const auto& [name, users] : entriesByName)
        if (users.size() > 1) out.insert(name);
    return out;
}

MultiAAFEntryImportPlan MultiAAFImportPlanner::plan(const MultiAAFManifestEntry& entry,
                                                    MultiAAFNamePool& pool,
                                                    const std::set<std::string>& sharedMergedNames) {
    std::map<std::int64_t, std::string> originalByRaw;
    for (const auto& [original, raw] : entry.rawIndexByOriginalTrack)
        originalByRaw[raw] = original;
    const auto twins = entry.twinByOriginalTrack();
    std::set<std::string> mergedTaken;

    MultiAAFEntryImportPlan plan;
    for (std::size_t i = 0; i < entry.rawTrackNames.size(); ++i) {
        const auto raw = static_cast<std::int64_t>(i);
        const std::string& rawName = entry.rawTrackNames[i];
        std::string importName;
        if (auto original = originalByRaw.find(raw); original != originalByRaw.end()) {
            const std::string& o = original->second;
            auto twin = twins.find(o);
            // The insert comes last, so a merged name is claimed only when it is free to use; the
            // first track in raw order gets it, and later ones go to the pool.
            if (twin != twins.end() && !sharedMergedNames.contains(twin->second) &&
                mergedTaken.insert(twin->second).second)
                importName = twin->second;
            else
                importName = pool.uniquify(o);
            plan.importNameByOriginalTrack[o] = importName;
        } else {
            // A raw track without an original gets no entry in `importNameByOriginalTrack`, so
            // MultiAAFConsolidation never handles it.
            importName = pool.uniquify(rawName);
        }
        if (importName != rawName || NumberedCopyNames::isNumbered(rawName)) plan.trackRenames[raw] = importName;
    }
    return plan;
}

} // namespace kadro
