#include "NorviProToolsKit/SessionText/SessionArrangementRefiner.h"

#include "KadroShared/Core/Utils/UnicodeText.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>

namespace norvi::protools {
namespace {

using NamedEntries = std::vector<const PTSLClip*>;

double startDistance(const PTSLClip& entry, double start) {
    return entry.timelineStart ? std::abs(*entry.timelineStart - start) : std::numeric_limits<double>::max();
}

// One entry, or several from one known file: the name names one clip, wherever it is placed.
bool namesOneClip(const NamedEntries& candidates) {
    const auto& file = candidates.front()->fileID;
    return candidates.size() == 1 ||
           (!file.empty() && std::all_of(candidates.begin(), candidates.end(),
                                         [&](const PTSLClip* entry) { return entry->fileID == file; }));
}

// The nearest entry, the earlier one on a tie; none when the name is shared by clips of other files
// and no entry lies at the clip's own start.
const PTSLClip* chosenEntry(const NamedEntries& candidates, double start) {
    const PTSLClip* best = candidates.front();
    for (const auto* entry : candidates)
        if (startDistance(*entry, start) < startDistance(*best, start)) best = entry;
    if (namesOneClip(candidates) ||
        startDistance(*best, start) <= SessionArrangementRefiner::samePlacementTolerance)
        return best;
    return nullptr;
}

} // namespace

std::vector<SessionTrackImport> SessionArrangementRefiner::refine(std::vector<SessionTrackImport> tracks,
                                                                  const std::vector<PTSLClip>& clipList) {
    std::unordered_map<std::string, NamedEntries> byName;
    for (const auto& entry : clipList)
        byName[kadro::UnicodeText::normalized(entry.name)].push_back(&entry);
    if (byName.empty()) return tracks;
    for (auto& track : tracks)
        for (auto& clip : track.clips) {
            const auto group = byName.find(kadro::UnicodeText::normalized(clip.clipName));
            if (group == byName.end()) continue;
            const auto* entry = chosenEntry(group->second, clip.startTime);
            if (!entry || !entry->sourceStart) continue;
            clip.sourceStart = *entry->sourceStart;
            if (const auto length = entry->duration()) clip.duration = length;
        }
    return tracks;
}

} // namespace norvi::protools
