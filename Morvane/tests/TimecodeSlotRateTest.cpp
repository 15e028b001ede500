// A timecode slot's Start counts the timecode's frames in a slot at a frame rate, and samples in a slot at
// the audio rate (as sample-based editors write it). The session read, the file
// check and the writer's shift all see the same start, whichever the slot counts.
#include "KadroShared/Testing/Corpus.h"
#include "KadroShared/Testing/ScratchFolder.h"
#include "Morvane/Checks/AAFCheckRun.h"
#include "Morvane/Domain/TimecodeSlotStart.h"
#include "Morvane/MorvaneFixtures/FixtureWriter.h"
#include "Morvane/Validator/NativeAAFValidator.h"
#include "Morvane/Writing/AAFWriter.h"
#include <algorithm>
#include <gtest/gtest.h>

namespace morvane {
namespace {

using fixtures::FixtureFrameRate;
using fixtures::FixtureScenario;
using fixtures::FixtureWriter;
using Json = nlohmann::json;
using SlotRate = std::optional<std::pair<std::int32_t, std::int32_t>>;

struct Case {
    FixtureFrameRate rate;
    SlotRate slot; // none: the frame rate's own
    std::string start;
    std::string frameRate; // the check's
};

// One clip 300 frames after the start and one marker 90 frames after it.
FixtureScenario scenarioOf(const Case& c, const std::string& name) {
    FixtureScenario s;
    s.name = name;
    s.rate = c.rate;
    s.timecodeSlotRate = c.slot;
    s.startFrames = c.rate.frames(c.start);
    s.tracks = {{"Dialog", {{"dialog.wav", "", c.rate.samples(300, s.sampleRate), 48000}}}};
    s.markers = {{90, "Cue"}};
    return s;
}

std::optional<CheckEntry> entry(const std::vector<CheckEntry>& entries, const std::string& key) {
    const auto found =
        std::find_if(entries.begin(), entries.end(), [&](const CheckEntry& e) { return e.key == key; });
    return found == entries.end() ? std::nullopt : std::optional(*found);
}

const SlotRate samples48k = std::pair{48000, 1}, samples44k = std::pair{44100, 1};

const Case cases[] = {
    {FixtureFrameRate::ndf(24), std::nullopt, "01:00:00:00", "24.0 non-drop"},
    {FixtureFrameRate::ndf(24), samples48k, "01:00:00:00", "24.0 non-drop"},
    {FixtureFrameRate::ndf(25), std::nullopt, "01:00:00:00", "25.0 non-drop"},
    {FixtureFrameRate::ndf(25), samples48k, "01:00:00:00", "25.0 non-drop"},
    {FixtureFrameRate::df2997(), std::nullopt, "01:00:00;00", "29.97 drop-frame"},
    {FixtureFrameRate::df2997(), samples48k, "01:00:00;00", "29.97 drop-frame"},
    {FixtureFrameRate::df2997(), samples44k, "00:59:59;29", "29.97 drop-frame"}, // Start not whole samples
    {FixtureFrameRate::ndf2997(), std::nullopt, "01:00:00:00", "29.97 non-drop"},
    // A slot of samples says nothing of a pull-down: without drop-frame numbering 30 runs at 30.
    {FixtureFrameRate::ndf(30), samples48k, "10:00:00:00", "30.0 non-drop"},
    {FixtureFrameRate::df2997(), samples48k, "00:00:00;00", "29.97 drop-frame"},
};

TEST(TimecodeSlotRateTest, StartReadsAlikeWhateverTheSlotCounts) {
    kadro::testing::ScratchFolder scratch;
    int n = 0;
    for (const auto& c : cases) {
        const auto scenario = scenarioOf(c, "Slot" + std::to_string(++n));
        SCOPED_TRACE(scenario.name + " " + c.rate.label() + " " + c.start);
        const auto written = FixtureWriter::write(scenario, scratch.path());

        const auto facts = NativeAAFValidator::makeEngine(written.aaf).sessionFacts();
        EXPECT_EQ(facts.timecodeStart, c.start);
        EXPECT_EQ(facts.timecodeStartFrames, scenario.startFrames);
        EXPECT_NEAR(facts.timecodeRate, double(c.rate.editRateNumerator()) / c.rate.editRateDenominator(),
                    1e-9);

        const auto doc = Json::parse(NativeAAFValidator().sessionJSON(written.aaf));
        EXPECT_EQ(doc["session_info"]["timecode_start"], c.start);
        const auto& clip = doc["tracks"][0]["clips"][0];
        EXPECT_EQ(clip["timeline_start_timecode"], c.rate.timecode(scenario.startFrames + 300));
        const auto& tier1 = doc["aaf_metadata"]["tier_1"];
        EXPECT_EQ(tier1["aaf_start"], c.start);
        EXPECT_EQ(tier1["aaf_first_clip"], c.rate.timecode(scenario.startFrames + 300));
        EXPECT_EQ(doc["aaf_metadata"]["tier_2"]["markers"][0]["timecode"],
                  c.rate.timecode(scenario.startFrames + 90));

        const auto check = AAFCheckRun::check(written.aaf);
        const auto rate = entry(check.summary, "frame_rate");
        ASSERT_TRUE(rate);
        EXPECT_EQ(rate->value, c.frameRate);
        EXPECT_EQ(entry(check.advisory, "start_tc_zero").has_value(), scenario.startFrames == 0);
    }
}

TEST(TimecodeSlotRateTest, ShiftedStartStaysInTheSlotsUnits) {
    kadro::testing::ScratchFolder scratch;
    for (const auto& slot : {SlotRate{}, samples48k}) {
        const auto written = FixtureWriter::write(
            scenarioOf({FixtureFrameRate::ndf(25), slot, "01:00:00:00", ""}, slot ? "Samples" : "Frames"),
            scratch.path());
        const auto shifted =
            FixtureWriter::shiftedCopy(written, scratch.path(), written.scenario.name + "Later", 25 * 60);
        EXPECT_EQ(NativeAAFValidator::makeEngine(shifted.aaf).sessionFacts().timecodeStart, "01:01:00:00");
    }
}

TEST(TimecodeSlotRateTest, ConversionRoundsToTheNearestFrame) {
    using R = TimecodeSlotStart::Rational;
    const std::optional<R> samples{R{48000, 1}};
    // 01:00:00;00 drop-frame is 107892 frames of 1001/30000 s: 172,799,827.2 samples.
    EXPECT_EQ(TimecodeSlotStart::frames(172'799'827, 30, true, samples), 107892);
    EXPECT_EQ(TimecodeSlotStart::units(107892, 30, true, samples), 172'799'827);
    EXPECT_EQ(TimecodeSlotStart::frames(172'800'000, 25, false, samples), 90000);
    // A picture at 23.976 says a 24-frame timecode in samples runs pulled down.
    EXPECT_EQ(TimecodeSlotStart::frames(172'972'800, 24, false, samples, 23.976), 86400);
    // Frames already (a 24-frame timecode on a 25 slot too), or nothing to convert with.
    EXPECT_EQ(TimecodeSlotStart::frames(86400, 24, false, R{24000, 1001}), 86400);
    EXPECT_EQ(TimecodeSlotStart::frames(86400, 24, false, R{25, 1}), 86400);
    EXPECT_EQ(TimecodeSlotStart::frames(86400, 24, false, R{0, 0}), 86400);
    EXPECT_EQ(TimecodeSlotStart::frames(86400, 0, false, samples), 86400);
    EXPECT_EQ(TimecodeSlotStart::units(INT64_MAX, 30, true, samples), INT64_MAX); // saturates
}

TEST(TimecodeSlotRateTest, LogicProTimecodeSlotCountsSamples) {
    KADRO_REQUIRE_CORPUS(corpus);
    const auto facts =
        NativeAAFValidator::makeEngine(corpus / "aaf/libaaf/aaf/LogicPro 10.7.4.5614.AAF").sessionFacts();
    EXPECT_EQ(facts.timecodeStart, "00:00:00;00");
    EXPECT_NEAR(facts.timecodeRate, 30000.0 / 1001, 1e-9);
}

} // namespace
} // namespace morvane
