// Checks of a multi-AAF import that need no Pro Tools: the session's frame rate from its timecode-rate
// text, the no-tracks message, an entry's timing, and the arrangement's checks before anything starts.
#include "KadroApp/Pipeline/MultiAAF/MultiAAFEntryTiming.h"
#include "KadroApp/Pipeline/MultiAAF/MultiAAFManifestCheck.h"
#include "KadroApp/Pipeline/MultiAAF/MultiAAFPlacementCheck.h"
#include "KadroApp/tests/MultiAAFFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kadro {
namespace {

using SessionRate = MultiAAFPlacementCheck::FrameRate;

// Each text is paired with the counting base, the exact rate as numerator over denominator, and
// the drop flag. "23.976" and "23.98" give the same 24000/1001, so a rounded label doesn't bring
// in a slightly different rate. "Fps2997DropFrame" shows that neither a prefix nor a missing
// decimal point hides the number. The drop marker counts only behind the number: "30 DF" sets the
// flag, "DF 30" doesn't. A number that isn't a known rate, such as "12", gives no rate instead of
// a nearest match.
TEST(MultiAAFPlacementCheckTest, SessionFrameRates) {
    struct Case {
        const char* text;
        std::optional<SessionRate> rate;
    };
    // The rate's number decides its exact value; drop frame never does ("30 DF" runs at 30).
    for (const auto& c : {Case{"29.97 Drop", SessionRate{30, 30000, 1001, true}},
                          Case{"23.976", SessionRate{24, 24000, 1001, false}},
                          Case{"23.98", SessionRate{24, 24000, 1001, false}}, Case{"25", SessionRate{25, 25, 1, false}},
                          Case{"30 DF", SessionRate{30, 30, 1, true}}, Case{"DF 30", SessionRate{30, 30, 1, false}},
                          Case{"59.94 df", SessionRate{60, 60000, 1001, true}},
                          Case{"Fps2997DropFrame", SessionRate{30, 30000, 1001, true}},
                          Case{"119.88", SessionRate{120, 120000, 1001, false}}, Case{"12", std::nullopt},
                          Case{"", std::nullopt}}) {
        EXPECT_EQ(MultiAAFPlacementCheck::sessionFrameRate(c.text), c.rate) << c.text;
    }
}

// The message quotes only the last path component, so "Reel 2/" must not appear. The whole text is
// compared, so any rewording has to be made here too.
TEST(MultiAAFPlacementCheckTest, NoTracksMessageNamesTheFile) {
    EXPECT_EQ(
        MultiAAFPlacementCheck::noTracksMessage("Reel 2/R2_v3.aaf"),
        "\"R2_v3.aaf\" imported no tracks into Pro Tools. Restart Pro Tools and try again — after a failed "
        "import Pro Tools can silently refuse further imports until restarted.");
}

// Builds a one-entry arrangement at 48 kHz whose single raw track "A" has index 0. The rate and
// start that entryWith sets by default are overwritten, so a case depends only on its arguments.
MultiAAFManifest manifestAt(double targetFrameRate, std::int64_t start, double entryRate,
                            std::string startTC) {
    MultiAAFManifest m;
    m.targetSampleRate = 48000;
    m.targetFrameRate = targetFrameRate;
    auto e = testing::entryWith("E.aaf", {"A"});
    e.startSampleTarget = start;
    e.frameRate = entryRate;
    e.startTimecode = std::move(startTC);
    m.entries = {e};
    return m;
}

// The shift is counted in frames of the AAF's own rate: ten seconds at 25 fps are 250, and ten
// minutes of 29.97 drop frame are 17982. The correction is the sample where the host lands the
// label minus the arranged start, for example 172,799,828 - 172,800,000 = -172. The mapped label
// is written with colons even for a drop-frame session.
TEST(MultiAAFEntryTimingTest, ShiftsMappedStartCorrectionAndTolerance) {
    struct Case {
        const char* title;
        MultiAAFManifest manifest;
        MultiAAFEntryTiming::Session session;
        std::int64_t shift;
        const char* mapped;
        std::int64_t correction, tolerance;
    };
    // One hour at 48 kHz: 3600 x 48000 samples.
    const std::int64_t hour = 172800000;
    // The tolerances follow the frame length in samples. A 25 fps frame is 1920, and 1922 is that
    // plus 2; a 29.97 frame is 1601.6, rounded up to 1602, and 1604 is that plus 2. Where the AAF
    // and the session differ in rate, 3206 equals two such frames plus 2.
    const std::vector<Case> cases{
        {"same start, same rate", manifestAt(25, hour, 25, "01:00:00:00"), {}, 0, "01:00:00:00", 0, 1922},
        {"25 fps AAF ten seconds later",
         manifestAt(25, hour + 480000, 25, "01:00:00:00"),
         {},
         250,
         "01:00:10:00",
         0,
         1922},
        {"25 fps AAF into a 29.97 DF session at 01:00:00;00",
         manifestAt(30000.0 / 1001, hour, 25, "00:00:00:00"),
         {30000.0 / 1001, true},
         90000,
         "01:00:00:00",
         -172, // the host places the label at 172,799,827.2 samples, rounded up as material lands
         3206},
        {"29.97 DF AAF on a 29.97 DF session at 01:10:00;00",
         manifestAt(30000.0 / 1001, 201600000, 30000.0 / 1001, "01:00:00;00"),
         {30000.0 / 1001, true},
         17982,
         "01:10:00:00",
         -201, // 201,599,798.4 rounded up
         1604},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const auto t = MultiAAFEntryTiming::of(c.manifest.entries[0], c.manifest, c.session);
        EXPECT_EQ(t.shift, c.shift);
        EXPECT_EQ(t.mappedStartTimecode, c.mapped);
        EXPECT_EQ(t.correction, c.correction);
        EXPECT_EQ(t.tolerance, c.tolerance);
    }
    // A start timecode that can't be read leaves sourceStart empty and doesn't throw, so callers
    // have to test it before use.
    auto unreadable = manifestAt(25, hour, 25, "soon");
    EXPECT_FALSE(MultiAAFEntryTiming::of(unreadable.entries[0], unreadable, {}).sourceStart);
}

// Each case breaks one field of a valid arrangement and expects a message naming that field. An
// arrangement without entries passes, as does the untouched one. A rate of 0.4 is refused with the
// same words as NaN and infinity, although it is finite and positive. Index 1 is refused because
// the AAF has one raw track, and "B" at 0 because "A" already holds that index.
TEST(MultiAAFManifestCheckTest, NamesTheEntryAndFieldOfTheFirstProblem) {
    using Edit = std::function<void(MultiAAFManifest&, Project&)>;
    struct Case {
        Edit edit;
        const char* problem; // none: passes
    };
    const auto nan = std::nan("");
    constexpr auto big = std::numeric_limits<std::int64_t>::max();
    const std::string entry = "The Multi-AAF arrangement cannot be imported: entry 0 (\"E.aaf\"), ";
    const std::vector<Case> cases{
        {[](auto&, auto&) {}, nullptr},
        {[](auto& m, auto&) { m.entries.clear(); }, nullptr},
        {[](auto& m, auto&) { m.targetSampleRate = 0; }, "targetSampleRate: must be above 0"},
        {[&](auto& m, auto&) { m.targetFrameRate = nan; }, "targetFrameRate: must be a finite rate"},
        {[](auto& m, auto&) { m.targetFrameRate = 0.4; }, "targetFrameRate: must be a finite rate"},
        {[](auto& m, auto&) { m.entries[0].frameRate = INFINITY; }, "frameRate: must be a finite rate"},
        {[](auto& m, auto&) { m.entries[0].sourceSampleRate = -48000; }, "sourceSampleRate: must be above 0"},
        {[](auto& m, auto&) { m.entries[0].rawIndexByOriginalTrack["A"] = 1; },
         "rawIndexByOriginalTrack[\"A\"]: 1 is not a track of the AAF"},
        {[](auto& m, auto&) { m.entries[0].rawIndexByOriginalTrack["B"] = 0; },
         "rawIndexByOriginalTrack[\"B\"]: 0 is given to another track as well"},
        // At 25 fps a label's fields are its samples; at 29.97 the real position leaves 64 bits.
        {[](auto& m, auto&) {
             m.targetFrameRate = 30000.0 / 1001;
             m.entries[0].startSampleTarget = big;
         },
         "startSampleTarget: its position cannot be computed"},
        {[](auto& m, auto&) { m.entries[0].frameRate = 1e17; },
         "startSampleTarget: its position cannot be computed"},
        {[](auto& m, auto& p) {
             // The smallest overflow: (max - 10) + 11 is one past the 64-bit maximum, while a clip
             // at 10 would land exactly on it.
             m.rebaseBaseSamples = big - 10;
             p.tracks = {testing::mergedTrack(1, "DX", {{1, 11}})};
         },
         "rebaseBaseSamples: moves the clips of \"DX\" beyond 64 bits"},
    };
    for (const auto& c : cases) {
        // Manifest and project are rebuilt for each case, so one case's edit can't cause the next
        // one's problem.
        auto m = manifestAt(25, 172800000, 25, "01:00:00:00");
        Project p;
        c.edit(m, p);
        const auto problem = MultiAAFManifestCheck::problem(m, p);
        // A null expectation means the check must pass. The continue keeps the null pointer away
        // from the string searches below, and the streamed *problem is evaluated only if the
        // expectation fails, when there is a value to read.
        if (!c.problem) {
            EXPECT_FALSE(problem) << *problem;
            continue;
        }
        // ASSERT, not EXPECT: it leaves the test before the lines below dereference an empty
        // result.
        ASSERT_TRUE(problem) << c.problem;
        EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
        EXPECT_TRUE(problem->starts_with("The Multi-AAF arrangement cannot be imported: ")) << *problem;
        // Expected texts that begin with "target" or "rebase" concern fields of the manifest
        // itself. The others must also carry the entry's index and name. Only the beginning is
        // tested, so "startSampleTarget" still counts as an entry field.
        if (std::string(c.problem).find("target") != 0 && std::string(c.problem).find("rebase") != 0) {
            EXPECT_TRUE(problem->starts_with(entry)) << *problem;
        }
    }
}

} // namespace
} // namespace kadro
