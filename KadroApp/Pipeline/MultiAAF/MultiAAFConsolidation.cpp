/*
 * Works out, from the manifest and the import plans, which clips move between tracks and what
 * becomes of each staging track, and joins sample ranges into runs. It only computes: the results
 * are lists for a caller to carry out. Both track functions match a track's import name against
 * its landing track through the original name, and their results are ordered independently of how
 * the names happen to sort in the plan.
 */
#include "KadroApp/Pipeline/MultiAAF/MultiAAFConsolidation.h"

#include "KadroShared/Core/Utils/CheckedMath.h"

#include <algorithm>
#include <limits>
#include <tuple>

namespace kadro {
namespace {

// The range is checked while the index is still signed, since a negative one would turn into a
// huge size_t. The pointer refers into `manifest` and lasts only as long as its entries.
const MultiAAFManifestEntry* entryAt(const MultiAAFManifest& manifest, std::int64_t index) {
    if (index < 0 || index >= static_cast<std::int64_t>(manifest.entries.size())) return nullptr;
    return &manifest.entries[static_cast<std::size_t>(index)];
}

// Called only for names the project lacks. An original staged as "A" that lands on "Mix" moves to
// "Mix"; staged as "Mix" itself, it is removed, because the project has no such track. A failed
// entry's tracks are kept wherever they would land.
MultiAAFStagingTrack::Action actionFor(const std::string& staging, const std::string& original,
                                       const std::map<std::string, std::string>& landing, bool failed) {
    if (failed) return MultiAAFStagingTrack::Action::keep();
    auto found = landing.find(original);
    if (found == landing.end()) return MultiAAFStagingTrack::Action::keep();
    if (found->second == staging) return MultiAAFStagingTrack::Action::remove();
    return MultiAAFStagingTrack::Action::move(found->second);
}

} // namespace

std::vector<MultiAAFTrackConsolidation> MultiAAFConsolidation::triples(std::int64_t forEntry,
                                                                       const MultiAAFManifest& of,
                                                                       const MultiAAFEntryImportPlan& plan) {
    const auto* entry = entryAt(of, forEntry);
    if (!entry) return {};
    const auto landing = entry->twinByOriginalTrack();
    std::vector<MultiAAFTrackConsolidation> out;
    for (const auto& [original, staging] : plan.importNameByOriginalTrack) {
        auto found = landing.find(original);
        // A track imported directly under its landing name already has its clips in place and
        // needs no move.
        if (found != landing.end() && found->second != staging)
            out.push_back({original, staging, found->second});
    }
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
        return std::tie(a.fromTrack, a.originalTrackName) < std::tie(b.fromTrack, b.originalTrackName);
    });
    return out;
}

std::vector<MultiAAFStagingTrack>
MultiAAFConsolidation::stagingTracks(const Project& in, const MultiAAFManifest& manifest,
                                     const std::map<std::int64_t, MultiAAFEntryImportPlan>& plans,
                                     const std::set<std::int64_t>& failedEntries) {
    std::set<std::string> projectNames;
    for (const auto& t : in.tracks)
        projectNames.insert(t.proToolsName);
    // Shared by all entries, so a staging name used twice belongs to the lowest entry index and
    // takes its action from there.
    std::set<std::string> seen;
    std::vector<MultiAAFStagingTrack> out;
    for (const auto& [index, plan] : plans) { // ascending index
        const auto* entry = entryAt(manifest, index);
        if (!entry) continue;
        const auto landing = entry->twinByOriginalTrack();
        auto rawIndex = [&](const std::string& original) {
            auto found = entry->rawIndexByOriginalTrack.find(original);
            // Originals without a raw index sort behind all the others instead of being dropped.
            return found == entry->rawIndexByOriginalTrack.end() ? std::numeric_limits<std::int64_t>::max()
                                                                 : found->second;
        };
        std::vector<std::pair<std::string, std::string>> pairs(plan.importNameByOriginalTrack.begin(),
                                                               plan.importNameByOriginalTrack.end());
        std::stable_sort(pairs.begin(), pairs.end(), [&](const auto& a, const auto& b) {
            return rawIndex(a.first) < rawIndex(b.first); // ties keep the map's name order
        });
        for (const auto& [original, staging] : pairs) {
            if (projectNames.contains(staging) || !seen.insert(staging).second) continue;
            out.push_back(
                {staging, index, actionFor(staging, original, landing, failedEntries.contains(index))});
        }
    }
    return out;
}

std::vector<SampleRange> MultiAAFConsolidation::contiguousRuns(std::vector<SampleRange> ranges,
                                                               std::int64_t mergeGap) {
    std::stable_sort(ranges.begin(), ranges.end(),
                     [](const auto& a, const auto& b) { return a.start < b.start; });
    std::vector<SampleRange> runs;
    for (const auto& r : ranges) {
        // With a gap of 10, [0,100), [105,150), [120,130), [170,200) give [0,150) and [170,200): 5
        // apart joins, 20 apart does not. The checked comparison also holds where the difference
        // would overflow.
        if (runs.empty() || CheckedArithmetic::exceeds(r.start, runs.back().end, mergeGap))
            runs.push_back(r);
        else
            runs.back().end = std::max(runs.back().end, r.end);
    }
    return runs;
}

} // namespace kadro
