#include "KadroApp/Pipeline/MultiAAF/MultiAAFLabelPositions.h"

#include "KadroShared/Core/Utils/CheckedMath.h"

#include <algorithm>
#include <vector>

namespace kadro {

namespace {

// Per entry, real start less label start; none when no entry says where it put its start.
std::optional<std::vector<std::int64_t>> realLessLabelStarts(const MultiAAFManifest& manifest) {
    std::vector<std::int64_t> out;
    bool any = false;
    for (const auto& e : manifest.entries) {
        out.push_back(e.startSampleReal ? checkedSub(*e.startSampleReal, e.startSampleTarget).value_or(0)
                                        : 0);
        any = any || (e.startSampleReal && out.back() != 0);
    }
    if (!any) return std::nullopt;
    return out;
}

// The entry a merged position lies in: the last to start at or before it, by where the panel put them.
std::optional<std::size_t> entryOfPanelPosition(const MultiAAFManifest& manifest, std::int64_t merged) {
    const auto position = saturatingAdd(merged, manifest.rebaseBaseSamples);
    std::optional<std::size_t> out;
    for (std::size_t i = 0; i < manifest.entries.size(); ++i) {
        const auto& e = manifest.entries[i];
        const auto start = e.startSampleReal.value_or(e.startSampleTarget);
        if (start <= position && (!out || start >= manifest.entries[*out].startSampleReal.value_or(
                                                       manifest.entries[*out].startSampleTarget)))
            out = i;
    }
    return out;
}

void movedBack(Project& project, const MultiAAFManifest& manifest, const std::vector<std::int64_t>& by) {
    for (auto& track : project.tracks)
        for (auto& placed : track.clips)
            if (const auto origin = manifest.origin(placed.clipID))
                placed.startSample =
                    saturatingAdd(placed.startSample, -by[static_cast<std::size_t>(origin->entryIndex)]);
    for (auto& marker : project.markers)
        if (const auto entry = entryOfPanelPosition(manifest, marker.positionSamples))
            marker.positionSamples = saturatingAdd(marker.positionSamples, -by[*entry]);
}

} // namespace

ImportJob MultiAAFLabelPositions::counted(ImportJob job) {
    if (!job.multiAAFManifest) return job;
    const auto by = realLessLabelStarts(*job.multiAAFManifest);
    if (!by) return job;
    movedBack(job.edited, *job.multiAAFManifest, *by);
    movedBack(job.original, *job.multiAAFManifest, *by);
    // The positions are label positions now: a job counted twice must not move them again.
    for (auto& e : job.multiAAFManifest->entries)
        e.startSampleReal.reset();
    return job;
}

} // namespace kadro
