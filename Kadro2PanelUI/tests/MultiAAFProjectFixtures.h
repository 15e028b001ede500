/*
 * Turns a list of track specs into a Project, making for each spec a clip, a track that refers to
 * that clip by id, and an entry in the project's clip map.
 */
#pragma once
// Small projects for the multi-AAF merge tests: tracks with one clip each.
#include "KadroShared/Models/Project/Project.h"

#include <optional>
#include <string>
#include <vector>

namespace kadro::testing {

// Tests fill this by position, so the order of the fields matters.
struct TrackSpec {
    std::string proToolsName;
    ClipCategory category = ClipCategory::speech;
    std::optional<Track::Channel> channel = std::nullopt;
    std::string name = {}; // the Pro Tools name when empty
    std::int64_t clipStart = 0;
    std::int64_t clipLength = 100;
};

inline Project multiAAFProject(std::string name, std::int64_t sampleRate, const std::vector<TrackSpec>& tracks,
                               std::int64_t durationSamples = 1000) {
    Project p;
    p.name = std::move(name);
    p.sampleRate = sampleRate;
    // Taken as given, not worked out from where the clips end.
    p.durationSamples = durationSamples;
    for (const auto& plan : tracks) {
        Clip clip;
        // Random ids keep separately built projects from clashing; a test that needs a clash
        // copies a project.
        clip.id = EntityID<Clip>{Uuid::random()};
        clip.name = plan.proToolsName + " clip";
        clip.durationSamples = plan.clipLength;
        Track t;
        t.id = EntityID<Track>{Uuid::random()};
        t.proToolsName = plan.proToolsName;
        t.name = plan.name.empty() ? plan.proToolsName : plan.name;
        t.category = plan.category;
        t.channel = plan.channel;
        t.clips.push_back({clip.id, plan.clipStart});
        p.clips[clip.id] = clip;
        p.tracks.push_back(std::move(t));
    }
    return p;
}

} // namespace kadro::testing
