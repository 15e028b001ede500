#pragma once
// Test-only: the film and video rates the rate tables run, each as an AAF's rate, the stand-in session's
// rate that agrees with it and its frames a second.
#include "Morvane/MorvaneFixtures/FixtureFrameRate.h"
#include "StandIns/ProTools/Session/StandInTimecodeRate.h"

#include <vector>

namespace kadro::testing {

struct FrameRateCase {
    const char* label;
    morvane::fixtures::FixtureFrameRate aaf;
    standin::StandInTimecodeRate session;
    double fps;
};

inline const std::vector<FrameRateCase>& frameRateCases() {
    using morvane::fixtures::FixtureFrameRate;
    using standin::StandInTimecodeRate;
    static const std::vector<FrameRateCase> all{
        {"23.976", {24, false, true}, StandInTimecodeRate(24, true, false), 23.976},
        {"24", FixtureFrameRate::ndf(24), StandInTimecodeRate(24), 24},
        {"25", FixtureFrameRate::ndf(25), StandInTimecodeRate(25), 25},
        {"29.97", FixtureFrameRate::ndf2997(), StandInTimecodeRate(30, true, false), 29.97},
        {"29.97 DF", FixtureFrameRate::df2997(), StandInTimecodeRate(30, true, true), 29.97},
    };
    return all;
}

} // namespace kadro::testing
