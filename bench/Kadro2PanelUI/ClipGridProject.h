#pragma once
// The panel benchmarks' project: tracks of one-second mono clips placed one every 2 s at the project's
// rate, the tracks' categories speech, music and sfx in turn; and the frame the work must fit in.
#include "KadroShared/Models/Project/Project.h"

#include <string>

namespace kadro::bench {

inline constexpr double frameSeconds = 1.0 / 60; // "16.7 ms frame"

inline Project clipGridProject(int trackCount, int clipsPerTrack) {
    static constexpr ClipCategory categories[] = {ClipCategory::speech, ClipCategory::music, ClipCategory::sfx};
    Project project;
    project.name = "Reel 1";
    const auto rate = project.sampleRate;
    for (int t = 0; t < trackCount; ++t) {
        Track track;
        track.id = EntityID<Track>{Uuid::random()};
        track.name = track.proToolsName = "Track " + std::to_string(t);
        track.category = categories[t % 3];
        track.channelCount = 1;
        for (int c = 0; c < clipsPerTrack; ++c) {
            Clip clip;
            clip.id = EntityID<Clip>{Uuid::random()};
            clip.name = track.name + " clip " + std::to_string(c);
            clip.durationSamples = rate;
            clip.channelCount = 1;
            track.clips.push_back(PlacedClip{clip.id, c * 2 * rate});
            project.clips[clip.id] = std::move(clip);
        }
        project.tracks.push_back(std::move(track));
    }
    return project;
}

} // namespace kadro::bench
