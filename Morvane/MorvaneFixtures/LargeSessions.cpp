/*
 * Builds two large scenarios by arithmetic alone, so equal arguments give equal sessions; nothing
 * is written or validated here.
 */
#include "Morvane/MorvaneFixtures/LargeSessions.h"

namespace morvane::fixtures {

FixtureScenario LargeSessions::clips(std::int64_t clips) {
    FixtureScenario scenario;
    scenario.name = "clips" + std::to_string(clips);
    scenario.media = MediaPlacement::absent;
    for (std::int64_t t = 0; t < 8; ++t) {
        ScenarioTrack track{"Track " + std::to_string(t + 1), {}};
        // Deals clips out in turn: with 20 clips, tracks 1 to 4 get three and the rest two. Each
        // lasts 4800 samples in a 9600 slot, leaving a gap after it.
        for (std::int64_t c = t; c < clips; c += 8)
            track.clips.push_back({"take" + std::to_string(c) + ".wav", "",
                                   static_cast<std::int64_t>(track.clips.size()) * 9600, 4800, 0, 0, 0, 0});
        scenario.tracks.push_back(std::move(track));
    }
    return scenario;
}

FixtureScenario LargeSessions::reel() {
    FixtureScenario scenario;
    scenario.name = "reel";
    scenario.rate = FixtureFrameRate::ndf(24);
    scenario.startFrames = 24 * 3600;
    for (std::int64_t t = 0; t < reelTracks; ++t) {
        ScenarioTrack track{"Dial " + std::to_string(t + 1), {}};
        // Only one track sounds at a time: track 1 plays slots 0, 48, 96 and so on. Source offsets
        // repeat every ten clips.
        for (std::int64_t c = 0; c < reelClipsPerTrack; ++c)
            track.clips.push_back({"dial" + std::to_string(t + 1) + ".wav", "take" + std::to_string(c),
                                   (c * reelTracks + t) * reelSlot, reelClip, (c % 10) * reelClip, 0, 0, 0});
        scenario.tracks.push_back(std::move(track));
    }
    return scenario;
}

} // namespace morvane::fixtures
