#pragma once
// The benchmarks' large sessions, also written by kadro-write-fixtures.
#include "Morvane/MorvaneFixtures/FixtureScenario.h"

namespace morvane::fixtures {

struct LargeSessions {
    static constexpr std::int64_t reelTracks = 48, reelClipsPerTrack = 100;
    static constexpr std::int64_t reelSlot = 24000, reelClip = 12000;

    // 8 tracks of `clips` 0.1 s clips, each its own missing source: "clips<N>".
    static FixtureScenario clips(std::int64_t clips);
    // A feature reel at 24 fps from 01:00:00:00: 48 mono "Dial N" tracks of 100 0.25 s clips, one
    // linked WAV per track, clips interleaved across the tracks: "reel".
    static FixtureScenario reel();
};

} // namespace morvane::fixtures
