/*
 * Runs AAFAutomationReader over compositions built in memory and checks which tracks, clips, lanes
 * and sample times come out. Most tests describe slots as TestObject trees, and reportOf turns
 * those into an opened composition and then a report. The layout test skips that path and gives
 * automationLayout plain items, and the pairing test calls the static pair directly. Expected
 * times are worked out by hand from lengths in edit units and the slot's edit rate, so changing
 * either in a test changes its numbers too.
 */
#include "Morvane/Automation/AAFAutomationReader.h"
#include "Morvane/Models/AAFParseError.h"
#include "Morvane/tests/AutomationTestObjects.h"
#include <gtest/gtest.h>
#include <limits>

namespace morvane {
namespace {

using namespace testing;
using namespace testing::automation;

// Divides evenly by 25 and 24, so expected times stay whole: 1920 samples per edit unit at 25,
// 2000 at 24.
constexpr std::int64_t rate = 48000;

// The reader and its clip parser get the same sample rate. floatType is an identifier made up for
// these tests, so its name is registered in the definitions that the reader receives.
AAFAutomationReport reportOf(const std::vector<TestObject>& slots, std::int64_t sampleRate = rate) {
    dec::Definitions definitions;
    definitions.typeNames[floatType] = "Float";
    const AAFAutomationReader reader(sampleRate, AAFClipParser{sampleRate, std::nullopt, {}}, definitions);
    return reader.report(openObject(engine::composition(slots)));
}

// The constant level of 1/2 gives the clip some automation; a bare source clip would leave no
// entry in the report.
TestObject levelGroup(const std::vector<TestObject>& inputs, std::int64_t length) {
    return operationGroup(inputs, {constantValue(dec::parameterLevel, indirectRational(1, 2))}, length);
}
TestObject named(TestObject slot, const std::string& name) {
    return std::move(slot.string(pid::mobSlotSlotName, name));
}

TEST(AutomationReaderTest, LayoutGroupsTransitionsAndFillers) {
    using Member = LayoutGroup::Member;
    // Each item is filler flag, transition flag, length. A transition moves the position back:
    // clip50 runs from 10 to 60, cut5 pulls back to 55, clip40 ends at 95 and filler20 moves
    // clip30 to 115. Member indices count the fillers and transitions too.
    const LayoutItem filler10{true, false, 10}, clip50{false, false, 50}, cut5{false, true, 5},
        clip40{false, false, 40}, filler20{true, false, 20}, clip30{false, false, 30};
    // A filler closes the group. The number after the members is the length of a transition that
    // ended the group, or 0 if none did.
    EXPECT_EQ(
        automationLayout({filler10, clip50, cut5, clip40, filler20, clip30}),
        (std::vector<LayoutGroup>{{{Member{1, 10, 50}, Member{3, 55, 40}}, 0}, {{Member{5, 115, 30}}, 0}}));
    // A transition with no clip after it ends its group; one before any clip pulls the position back.
    EXPECT_EQ(automationLayout({{false, true, 4}, clip50, {false, true, 6}, filler10, clip30}),
              (std::vector<LayoutGroup>{{{Member{1, -4, 50}}, 6}, {{Member{4, 50, 30}}, 0}}));
    // Positions beyond 64 bits end the layout.
    const auto huge = std::numeric_limits<std::int64_t>::max();
    // The first clip ends at 30, and 30 plus the largest 64-bit value does not fit. The group
    // finished before that is kept; the clips after the filler are dropped.
    EXPECT_EQ(automationLayout({clip30, {true, false, huge}, clip30, clip30}),
              (std::vector<LayoutGroup>{{{Member{0, 0, 30}}, 0}}));
    EXPECT_TRUE(automationLayout({}).empty());
}

TEST(AutomationReaderTest, TracksAreNumberedAndNamedPerKind) {
    const auto clipSlot = [](std::optional<AUID> dataDef, std::int64_t id) {
        return named(engine::slot(engine::sequence({levelGroup({clipOf(1, 10)}, 10)}, dataDef), rate, 1, id),
                     "A1");
    };
    // A bare clip yields no track in the report, yet this slot still takes sound index 1 and the
    // name A1.1.
    const auto silent = named(engine::slot(engine::sequence({clipOf(2, 10)}), rate, 1, 7), "A1");
    const auto report =
        reportOf({clipSlot(AAFWellKnownIDs::dataDefSound, 1), silent,
                  clipSlot(AAFWellKnownIDs::dataDefPicture, 2), clipSlot(AAFWellKnownIDs::dataDefSound, 3)});
    ASSERT_EQ(report.tracks.size(), 3u);
    const auto summary = [](const AAFTrackAutomation& t) {
        return std::tuple(t.slotID, t.trackIndex, t.trackName, t.isVideo);
    };
    // Sound and picture slots are numbered and named apart, so the picture slot has index 0 and
    // keeps A1 although a sound slot has both.
    EXPECT_EQ(summary(report.tracks[0]), std::tuple(1, 0, "A1", false));
    EXPECT_EQ(summary(report.tracks[1]), std::tuple(2, 0, "A1", true));
    EXPECT_EQ(summary(report.tracks[2]), std::tuple(3, 2, "A1.2", false)); // the silent slot keeps its number
    EXPECT_EQ(report.sampleRate, rate);
    EXPECT_EQ(reportOf({}).tracks.size(), 0u);
    const AAFAutomationReader reader(rate, AAFClipParser{}, {});
    // Having no composition is not an error: the report is empty but still carries the sample
    // rate.
    EXPECT_EQ(reader.report(std::nullopt), (AAFAutomationReport{rate, {}}));
}

TEST(AutomationReaderTest, RepeatedNamesBecomeTheHostsCopiesAsInTheSessionDocument) {
    const auto slot = [](std::int64_t id, const std::string& name) {
        return named(engine::slot(engine::sequence({levelGroup({clipOf(1, 10)}, 10)}), rate, 1, id), name);
    };
    std::vector<std::string> names;
    for (const auto& track : reportOf({slot(1, "A1"), slot(2, "A1"), slot(3, "A1.1"), slot(4, "A1")}).tracks)
        names.push_back(track.trackName);
    // "A1.1" was given to the second "A1" before the track of that name came.
    EXPECT_EQ(names, (std::vector<std::string>{"A1", "A1.1", "A1.1.1", "A1.2"}));
}

TEST(AutomationReaderTest, OriginsAndEditRates) {
    const auto group = [] { return engine::sequence({filler(2), levelGroup({clipOf(1, 4)}, 4)}); };
    auto video = engine::slot(group(), 25, 1);
    // The origin counts in the slot's own edit units: 10 units are 19200 samples at 25 per second,
    // but only 10 samples where the edit rate equals the sample rate.
    video.integer(pid::timelineMobSlotOrigin, 10);
    auto samples = engine::slot(group(), rate, 1);
    samples.integer(pid::timelineMobSlotOrigin, 10);
    // A zero denominator gives no usable rate, so the reader falls back to 24/1 and the two units
    // of filler become 4000 samples.
    const auto noRate = engine::slot(group(), 25, 0);
    const auto report = reportOf({video, samples, noRate});
    ASSERT_EQ(report.tracks.size(), 3u);
    const auto& clip = report.tracks[0].clips.at(0);
    EXPECT_EQ(clip.timelineStartSamples, 19200 + 2 * 1920);
    EXPECT_EQ(clip.durationSamples, 4 * 1920);
    EXPECT_EQ(clip.lanes.at(0).points.at(0).timeSamples, 19200 + 2 * 1920);
    EXPECT_EQ(report.tracks[0].editRate, (AAFRational{25, 1}));
    EXPECT_EQ(report.tracks[1].clips.at(0).timelineStartSamples, 10 + 2);
    EXPECT_EQ(report.tracks[2].editRate, (AAFRational{24, 1}));
    EXPECT_EQ(report.tracks[2].clips.at(0).timelineStartSamples, 2 * 2000);

    // An origin that does not fit 64 bits in samples refuses the file.
    auto far = engine::slot(group(), 1, 1);
    // The origin itself fits 64 bits, but at one edit unit per second it is multiplied by 48000.
    far.integer(pid::timelineMobSlotOrigin, std::numeric_limits<std::int64_t>::max() / 2);
    EXPECT_THROW(reportOf({far}), AAFParseError);
}

TEST(AutomationReaderTest, ClipGainMultipliesConstantAmplitudes) {
    const auto half = constantValue(dec::parameterAmplitude, indirectFloat(0.5f));
    const auto rationalHalf = constantValue(dec::parameterAmplitude, indirectRational(1, 2));
    const auto rawAmplitude = constantValue(dec::parameterAmplitude, Bytes{1, 2, 3});
    // Gains of nested groups multiply: 0.5 outside and 1/2 inside give 0.25. A decoded constant
    // amplitude goes into clipGain and makes no lane.
    const auto gained = operationGroup({operationGroup({clipOf(1, 10)}, {rationalHalf})}, {half});
    const auto rawGain = operationGroup({clipOf(2, 10)}, {rawAmplitude});
    const auto plain = operationGroup({clipOf(3, 10)}, {}); // a group without parameters
    const auto report = reportOf({engine::slot(engine::sequence({gained, rawGain, plain, clipOf(4, 10)}))});
    ASSERT_EQ(report.tracks.size(), 1u);
    const auto& clips = report.tracks[0].clips;
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[0].clipGain, AAFClipGain{0.25});
    EXPECT_TRUE(clips[0].lanes.empty());
    EXPECT_EQ(clips[0].mobID, engine::mobText(1));
    EXPECT_EQ(clips[1].clipGain, std::nullopt);
    ASSERT_EQ(clips[1].lanes.size(), 1u);
    // Three bytes cannot hold the mark and type identifier of an indirect value. The bytes are
    // kept as a raw lane point, and clipGain stays empty.
    EXPECT_EQ(clips[1].lanes[0].points.at(0).value, Value::raw(std::nullopt, {1, 2, 3}));
    EXPECT_EQ(clips[1].timelineStartSamples, 10);
}

TEST(AutomationReaderTest, GroupsJoinedByTransitions) {
    // A (wrapped, 50) and B (wrapped, 40) joined by a transition of 5, then C with a trailing transition
    // of 6.
    const auto report =
        reportOf({engine::slot(engine::sequence({filler(10), levelGroup({clipOf(1, 50)}, 50), transition(5),
                                                 levelGroup({clipOf(2, 40)}, 40), filler(20),
                                                 levelGroup({clipOf(3, 30)}, 30), transition(6), filler(4)}),
                               25, 1)});
    ASSERT_EQ(report.tracks.size(), 1u);
    const auto& clips = report.tracks[0].clips;
    ASSERT_EQ(clips.size(), 3u);
    using Span = std::pair<std::int64_t, std::int64_t>;
    const auto placed = [](const AAFClipAutomation& c) {
        return Span(c.timelineStartSamples, c.durationSamples);
    };
    // The transition between two clips overlaps them and shortens neither: the first runs from 10
    // to 60 while the second starts at 55.
    EXPECT_EQ(placed(clips[0]), Span(10 * 1920, 50 * 1920));
    EXPECT_EQ(placed(clips[1]), Span(55 * 1920, 40 * 1920));
    // A transition with no clip after it is taken off the clip before it: 30 - 6 = 24 units, or
    // 46080 samples.
    EXPECT_EQ(placed(clips[2]), Span(115 * 1920, (30 - 6) * 1920));
}

TEST(AutomationReaderTest, TrackLaneSpansItsOperationGroup) {
    const auto pan = varyingValue(dec::parameterPan, dec::interpolationLinear,
                                  {controlPoint(rational(0, 1), indirectRational(0, 1)),
                                   controlPoint(rational(1, 2), indirectRational(1, 2)),
                                   controlPoint(rational(1, 1), indirectRational(1, 1))});
    // The group wraps a whole sequence and not a single clip, so its pan is reported as a lane of
    // the track.
    auto slot = engine::slot(operationGroup({engine::sequence({clipOf(1, 100)})}, {pan}, 100), 25, 1);
    slot.integer(pid::timelineMobSlotOrigin, 1);
    const auto report = reportOf({slot});
    ASSERT_EQ(report.tracks.size(), 1u);
    const auto& track = report.tracks[0];
    EXPECT_TRUE(track.clips.empty());
    ASSERT_EQ(track.lanes.size(), 1u);
    EXPECT_EQ(track.lanes[0].parameter, AAFAutomationParameter(AAFParameterKind::pan));
    EXPECT_EQ(track.lanes[0].interpolation, AAFInterpolation(AAFInterpolationKind::linear));
    std::vector<std::int64_t> times;
    for (const auto& p : track.lanes[0].points)
        times.push_back(p.timeSamples);
    // Control point times are fractions of the group's length. 100 units are 192000 samples, so
    // 1/2 lands at 96000, and the origin of one unit adds 1920 to each point.
    EXPECT_EQ(times, (std::vector<std::int64_t>{1920, 1920 + 96000, 1920 + 192000}));
}

TEST(AutomationReaderTest, NestedScopesSelectorsAndBareClips) {
    TestObject scope(aafClass(0x0B));
    scope.weakRef(pid::componentDataDefinition, AAFWellKnownIDs::dataDefSound);
    // The two slots hold different mobs, so mob 1 in the report shows that the first slot was
    // read.
    scope.collection(pid::nestedScopeSlots,
                     {engine::sequence({levelGroup({clipOf(1, 10)}, 10)}),
                      engine::sequence({levelGroup({clipOf(2, 10)}, 10)})},
                     false, "Slots");
    TestObject selector(aafClass(0x0E));
    selector.weakRef(pid::componentDataDefinition, AAFWellKnownIDs::dataDefSound)
        .integer(pid::componentLength, 10);
    selector.strong(pid::selectorSelected, levelGroup({clipOf(3, 10)}, 10), "Selected");
    selector.collection(pid::selectorAlternates, {}, false, "Alternates");
    const auto report =
        reportOf({engine::slot(scope, rate, 1, 1), engine::slot(engine::sequence({selector}), rate, 1, 2),
                  engine::slot(clipOf(4, 10), rate, 1, 3)});
    ASSERT_EQ(report.tracks.size(), 2u); // the bare source clip gives nothing
    ASSERT_EQ(report.tracks[0].clips.size(), 1u);
    EXPECT_EQ(report.tracks[0].clips[0].mobID, engine::mobText(1));
    ASSERT_EQ(report.tracks[1].clips.size(), 1u);
    EXPECT_EQ(report.tracks[1].clips[0].mobID, engine::mobText(3));
    EXPECT_EQ(report.tracks[1].clips[0].lanes.at(0).parameter,
              AAFAutomationParameter(AAFParameterKind::level));
}

TEST(AutomationReaderTest, UnpairedSlotsAndTracksAreAnError) {
    const auto root = engine::composition({engine::slot(engine::sequence({clipOf(1, 10)}))});
    const auto timeline = openObject(root);
    try {
        // One slot against no tracks has to throw; FAIL catches the case where the call simply
        // returns.
        AAFAutomationReader::pair(trackSlots(timeline), {});
        FAIL() << "a mismatch went unreported";
    } catch (const morvane::AAFParseError& error) {
        EXPECT_EQ(error.kind(), morvane::AAFParseError::Case::unsupported);
        EXPECT_NE(error.payload().find("1 sound and picture slots"), std::string::npos);
    }
    EXPECT_EQ(AAFAutomationReader::pair(trackSlots(timeline), AAFClipParser{}.tracks(timeline)).size(), 1u);
}

} // namespace
} // namespace morvane
