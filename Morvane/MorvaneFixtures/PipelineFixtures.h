#pragma once
// The scenarios of the pipeline tests. Every fixture's timeline starts at 01:00:00:00 at 48 kHz;
// write one with FixtureWriter::write into a ScratchFolder.
#include "Morvane/MorvaneFixtures/FixtureScenario.h"
#include <vector>

namespace morvane::fixtures {

struct PipelineFixtures {
    // "Dialog", "FX" and "Old", to meet a session that has a "Dialog" track.
    static FixtureScenario dialogFXOld(FixtureFrameRate rate = FixtureFrameRate::ndf(25),
                                       MediaPlacement media = MediaPlacement::beside);
    // "Dialog_L" / "Dialog_R" with a clip on the right only, past the left's range; an empty
    // "Amb_L" / "Amb_R" pair; a mono "FX".
    static FixtureScenario stereoPairs();
    // Crossfaded pairs, lone clips with and without fades.
    static FixtureScenario crossfades();
    // Comment markers, at 25 or at 29.97 drop-frame around the minutes that skip labels.
    static FixtureScenario commentMarkers(FixtureFrameRate rate);
    // Each of the above once, at 25 and 29.97 drop-frame where the rate matters.
    static std::vector<FixtureScenario> all();

    // 01:00:00:00 at the rate, as a frame count.
    static std::int64_t oneHour(const FixtureFrameRate& rate);
    // A file-name-safe rate tag: "25", "2997DF".
    static std::string rateTag(const FixtureFrameRate& rate);
};

} // namespace morvane::fixtures
