/*
 * Answers questions about a scenario by walking its tracks and clips afresh on each call; nothing
 * is cached, so edits to the public fields show at once. The source list and the length map cover
 * the same clips, so one can be looked up by the other. Filling in a scenario checks nothing:
 * validate() is a separate call.
 */
#include "Morvane/MorvaneFixtures/FixtureScenario.h"
#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <unordered_set>

namespace morvane::fixtures {

std::string ScenarioClip::clipName() const {
    return name.empty() ? std::filesystem::path(source).stem().string() : name;
}

MediaPlacement FixtureScenario::placement(const std::string& source) const {
    const auto found = mediaOf.find(source);
    return found == mediaOf.end() ? media : found->second;
}

std::vector<std::string> FixtureScenario::sources() const {
    std::vector<std::string> names;
    // Views into the clips' own strings, which stay put during this const call; the returned names
    // are copies.
    std::unordered_set<std::string_view> seen;
    for (const auto& track : tracks)
        for (const auto& clip : track.clips)
            if (seen.insert(clip.source).second) names.push_back(clip.source);
    return names;
}

std::int64_t FixtureScenario::sourceLength(const std::string& source) const {
    std::int64_t end = 0;
    for (const auto& track : tracks)
        for (const auto& clip : track.clips)
            if (clip.source == source) end = std::max(end, clip.sourceOffset + clip.length);
    // Clips reading samples 0 to 48000 and 96000 to 120000 of one source give 120000 + 48000 =
    // 168000 at 48 kHz; a source no clip plays gets one second.
    return end + sampleRate;
}

std::map<std::string, std::int64_t> FixtureScenario::sourceLengths() const {
    std::map<std::string, std::int64_t> ends;
    for (const auto& track : tracks)
        for (const auto& clip : track.clips) {
            auto& end = ends[clip.source];
            end = std::max(end, clip.sourceOffset + clip.length);
        }
    for (auto& [source, end] : ends) end += sampleRate;
    return ends;
}

void FixtureScenario::validate() const {
    if (name.empty() || sampleRate <= 0)
        throw std::invalid_argument("a scenario needs a name and a sample rate");
    const auto names = sources();
    for (const auto& [source, where] : mediaOf)
        if (std::find(names.begin(), names.end(), source) == names.end())
            throw std::invalid_argument("no clip plays " + source + " to place");
    for (const auto& track : tracks) {
        // Reset for each track, so a first clip is held against position 0 and cannot crossfade.
        const ScenarioClip* previous = nullptr;
        for (const auto& clip : track.clips) {
            const auto where = track.name + ": clip at " + std::to_string(clip.start);
            if (clip.source.empty() || clip.length <= 0 || clip.start < 0 || clip.sourceOffset < 0)
                throw std::invalid_argument(where + " needs a source, a length and no negative position");
            if (clip.fadeIn < 0 || clip.fadeOut < 0 || clip.fadeIn + clip.fadeOut > clip.length)
                throw std::invalid_argument(where + " has fades longer than the clip");
            const std::int64_t previousEnd = previous ? previous->end() : 0;
            if (clip.crossfade > 0) {
                // With the previous clip ending at 96000, a crossfade of 4800 needs a start of
                // exactly 91200. It replaces both fades at the join, so neither clip may have its
                // own there.
                if (!previous || previous->end() != clip.start + clip.crossfade || clip.fadeIn > 0 ||
                    previous->fadeOut > 0)
                    throw std::invalid_argument(where + " crossfades with no clip ending inside it");
            } else if (clip.start < previousEnd) {
                throw std::invalid_argument(where + " overlaps the clip before it");
            }
            previous = &clip;
        }
    }
}

} // namespace morvane::fixtures
