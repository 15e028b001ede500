#pragma once
// Test-only: AAF scenarios whose clips link their audio beside the AAF.
#include "Morvane/MorvaneFixtures/FixtureScenario.h"

#include <string>

namespace kadro::testing {

// Twenty clips on one track, each of its own linked WAV (cut: written anew on extraction).
inline morvane::fixtures::FixtureScenario twentyLinkedClips() {
    morvane::fixtures::FixtureScenario scenario;
    scenario.name = "TwentyClips";
    scenario.rate = morvane::fixtures::FixtureFrameRate::ndf(25);
    morvane::fixtures::ScenarioTrack track{"Dialog", {}};
    for (int i = 0; i < 20; ++i)
        track.clips.push_back({"take" + std::to_string(i) + ".wav", "", i * 96000, 48000, 24000});
    scenario.tracks = {track};
    return scenario;
}

} // namespace kadro::testing
