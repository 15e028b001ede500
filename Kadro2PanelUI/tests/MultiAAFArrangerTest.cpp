/*
 * Checks how MultiAAFArranger lays out several AAF files on one session timeline. Small builders
 * make the additions, adding() turns them into an arrangement, and later edits take an arrangement
 * and return a changed one, read back here as lists of starts, modes and names. Starts count
 * samples at each entry's own rate, so the same moment has different numbers at different rates.
 * The first entry is manual; those after it follow the entries before them unless made manual.
 */
#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFArranger.h"

#include "KadroShared/Core/Utils/TimecodeLabel.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using LinkMode = MultiAAFArrangeEntry::LinkMode;
using Addition = MultiAAFArranger::Addition;

constexpr std::int64_t hour48k = 172'800'000;

MultiAAFArrangeEntry::Metadata meta(std::int64_t rate, double fps, std::int64_t durationSamples,
                                    std::string start = "00:00:00:00") {
    return {durationSamples, rate, fps, 2, 10, 1000, std::move(start)};
}

// The arranger names an entry after the last part of this path, so a bare "A" gives an entry
// called "A", which orderLetters relies on.
Addition file(std::string name, MultiAAFArrangeEntry::Metadata m) {
    return {"/Media/" + std::move(name), std::move(m)};
}

std::vector<std::int64_t> starts(const MultiAAFArrangement& a) {
    std::vector<std::int64_t> out;
    for (const auto& e : a.entries) out.push_back(e.startSample);
    return out;
}

std::vector<LinkMode> modes(const MultiAAFArrangement& a) {
    std::vector<LinkMode> out;
    for (const auto& e : a.entries) out.push_back(e.linkMode);
    return out;
}

std::string orderLetters(const MultiAAFArrangement& a) {
    std::string out;
    for (const auto& e : a.entries) out += e.name;
    return out;
}

// A, B, C at 48 kHz and 25 fps, ten seconds each, chained from zero.
MultiAAFArrangement abc() {
    return MultiAAFArranger::adding({file("A", meta(48000, 25, 480000)), file("B", meta(48000, 25, 480000)),
                                     file("C", meta(48000, 25, 480000))},
                                    false, {});
}

// A start that doesn't parse counts as absent: "garbage" falls back to the session start, or to 0
// without one, and a bad session start sets no floor. 00:59:30:00 is raised to the hour,
// 01:00:10:00 stays ten seconds (480,000 samples) past it, and 30:00:00:00 is cut to startBound.
TEST(MultiAAFArranger, FirstEntryStartsAtItsOwnOrTheSessionStartWhicheverIsLater) {
    struct Case {
        std::string aafStart;
        std::optional<std::string> sessionStart;
        std::int64_t expected;
    };
    for (const auto& c : std::vector<Case>{{"00:59:30:00", "01:00:00:00", hour48k},
                                           {"01:00:10:00", "01:00:00:00", hour48k + 480000},
                                           {"garbage", "01:00:00:00", hour48k},
                                           {"garbage", std::nullopt, 0},
                                           {"01:00:00:00", "not a timecode", hour48k},
                                           {"30:00:00:00", std::nullopt, MultiAAFArranger::startBound}}) {
        MultiAAFArrangement empty;
        empty.sessionStartTimecode = c.sessionStart;
        const auto a = MultiAAFArranger::adding({file("A.aaf", meta(48000, 25, 48000, c.aafStart))}, true, empty);
        ASSERT_EQ(a.entries.size(), 1u);
        EXPECT_EQ(a.entries[0].startSample, c.expected) << c.aafStart;
        EXPECT_EQ(a.entries[0].linkMode, LinkMode::manual);
        EXPECT_EQ(a.entries[0].name, "A.aaf");
        EXPECT_TRUE(a.snapToMinute);
        EXPECT_EQ(a.sessionStartTimecode, c.sessionStart);
    }
}

// B starts at A's end, whatever its own timecode says (00:00:00:00 here). With snap, that end is
// rounded up to a whole minute: 30 s becomes one minute, an end exactly on the minute stays, and
// one sample more moves on to the second minute.
TEST(MultiAAFArranger, ChainedStartsFollowTheLatestEndAndSnapToWholeMinutes) {
    struct Case {
        std::int64_t firstLength;
        bool snap;
        std::int64_t expected;
    };
    const std::int64_t minute = 48000 * 60;
    for (const auto& c : std::vector<Case>{{30 * 48000, false, hour48k + 30 * 48000},
                                           {30 * 48000, true, hour48k + minute},
                                           {minute, true, hour48k + minute},
                                           {minute + 1, true, hour48k + 2 * minute}}) {
        const auto a = MultiAAFArranger::adding(
            {file("A", meta(48000, 25, c.firstLength, "01:00:00:00")), file("B", meta(48000, 25, 100))}, c.snap, {});
        EXPECT_EQ(modes(a), (std::vector{LinkMode::manual, LinkMode::chain}));
        EXPECT_EQ(a.entries[1].startSample, c.expected) << c.firstLength << " snap " << c.snap;
    }
    // A later addition keeps the arrangement's own snap flag.
    auto a = MultiAAFArranger::adding({file("A", meta(48000, 25, 30 * 48000))}, false, {});
    // With entries already present, the `true` passed here is ignored and B stays at 30 s. An
    // empty arrangement takes the argument instead, as the first test shows.
    a = MultiAAFArranger::adding({file("B", meta(48000, 25, 100))}, true, a);
    EXPECT_FALSE(a.snapToMinute);
    EXPECT_EQ(a.entries[1].startSample, 30 * 48000);
}

// Drop-frame minutes are no whole real minutes: the snap takes the next minute's first label, never a
// label two frames before it, nor one that drop frame skips.
TEST(MultiAAFArranger, ChainedDropFrameReelsSnapToTheNextMinutesFirstLabel) {
    constexpr double fps = 30000.0 / 1001;
    const auto at = [&](const char* label) { return TimecodeLabel::parsing(label)->samples(48000, fps); };
    const auto start = at("01:00:00;00");
    // Eight seconds of material end near 01:00:08 and move on to 01:01:00;02, since that minute
    // has no ;00 or ;01. An end exactly on the label stays; one sample later it goes to
    // 01:02:00;02. Tenth minutes drop no labels, hence 01:10:00;00.
    for (const auto& [length, expected] : std::vector<std::pair<std::int64_t, std::string>>{
             {8 * 48000, "01:01:00;02"},
             {at("01:01:00;02") - start, "01:01:00;02"},
             {at("01:01:00;02") - start + 1, "01:02:00;02"},
             {at("01:09:30;00") - start, "01:10:00;00"}}) {
        const auto a = MultiAAFArranger::adding({file("A", meta(48000, fps, length, "01:00:00;00")),
                                                 file("B", meta(48000, fps, 100, "00:00:00;00"))},
                                                true, {});
        EXPECT_EQ(TimecodeLabel::of(a.entries[1].startSample, 48000, fps, true).formatted(), expected) << length;
        EXPECT_EQ(a.entries[1].startSample, at(expected.c_str())) << length;
    }
}

TEST(MultiAAFArranger, StacksAndChainsAcrossSampleRates) {
    MultiAAFArrangement a;
    a.entries = MultiAAFArranger::adding({file("A", meta(48000, 25, 10)), file("B", meta(96000, 25, 10))}, false, {})
                    .entries;
    // Writing the field directly moves nothing else; B follows only when settingLinkMode
    // recomputes. At 96 kHz it then gets 1,000,001 × 96000 / 48000 = 2,000,002.
    a.entries[0].startSample = 1'000'001;
    a = MultiAAFArranger::settingLinkMode(a.entries[1].id, LinkMode::stack, a);
    EXPECT_EQ(a.entries[1].startSample, 2'000'002);

    // A 48 kHz entry chained after a 96 kHz end of 3 samples starts at 2 (1.5 rounded up).
    auto b = MultiAAFArranger::adding({file("A", meta(96000, 25, 3)), file("B", meta(48000, 25, 10))}, false, {});
    EXPECT_EQ(b.entries[1].startSample, 2);

    // A: 10 minutes, B stacked on A: 20 minutes, C chained: C starts after B's end.
    const std::int64_t minute = 48000 * 60;
    auto c = MultiAAFArranger::adding({file("A", meta(48000, 25, 10 * minute)), file("B", meta(48000, 25, 20 * minute)),
                                       file("C", meta(44100, 25, 10))},
                                      false, {});
    c = MultiAAFArranger::settingLinkMode(c.entries[1].id, LinkMode::stack, c);
    // C counts at 44.1 kHz, so B's end at 20 minutes is 1200 × 44100 = 52,920,000 for it. Chaining
    // to A's end would give half that.
    EXPECT_EQ(starts(c), (std::vector<std::int64_t>{0, 0, 20 * 60 * 44100}));
}

// Gap 0 lies above A and gap 3 below C, counted before the row is taken out. So A moved to gap 2
// gives BAC, and gaps 0 and 1, on either side of A, change nothing. A source outside 0 to 2 leaves
// the order alone, while a gap past the end (9) means the end.
TEST(MultiAAFArranger, DropsOnRowsReorderByGap) {
    // Entries A, B, C: a source index and a gap, as the screen's drop gives them.
    struct Case {
        std::int64_t from, to;
        std::string order;
    };
    for (const auto& c : std::vector<Case>{{2, 0, "CAB"},
                                           {2, 1, "ACB"},
                                           {0, 2, "BAC"},
                                           {0, 0, "ABC"},
                                           {0, 1, "ABC"},
                                           {0, 3, "BCA"},
                                           {1, 3, "ACB"},
                                           {3, 0, "ABC"},
                                           {-1, 0, "ABC"},
                                           {0, 9, "BCA"}}) {
        const auto a = MultiAAFArranger::reordering(c.from, c.to, abc());
        EXPECT_EQ(orderLetters(a), c.order) << c.from << " to gap " << c.to;
        EXPECT_EQ(starts(a), (std::vector<std::int64_t>{0, 480000, 960000}));
    }
}

TEST(MultiAAFArranger, ReorderAndDeleteRecomputeAfresh) {
    auto a = abc();
    a.sessionStartTimecode = "00:00:01:00";
    a.entries[0].metadata.startTimecode = "00:00:30:00";
    a = *MultiAAFArranger::settingStart(a.entries[1].id, "00:10:00:00", a); // B manual at 10 minutes
    a = MultiAAFArranger::settingLinkMode(a.entries[2].id, LinkMode::stack, a);
    EXPECT_EQ(modes(a), (std::vector{LinkMode::manual, LinkMode::manual, LinkMode::stack}));
    // A stays at 0 although its timecode and the session start were changed above: typing a start
    // or changing a link on another entry doesn't place the first one anew. Reordering and
    // deleting do.
    EXPECT_EQ(starts(a), (std::vector<std::int64_t>{0, 28'800'000, 28'800'000}));

    // C to the top: recomputed from its own timecode and the session start; B turns chained.
    const auto moved = MultiAAFArranger::reordering(2, 0, a);
    EXPECT_EQ(orderLetters(moved), "CAB");
    EXPECT_EQ(modes(moved), (std::vector{LinkMode::manual, LinkMode::chain, LinkMode::chain}));
    // The session start of one second (48,000) outranks C's own zero; A and B follow in ten-second
    // steps. B's typed ten minutes are gone, since a reorder turns a manual entry below the first
    // into a chained one.
    EXPECT_EQ(starts(moved), (std::vector<std::int64_t>{48000, 528000, 1'008'000}));

    // Deleting the first: B becomes first at its own start timecode, floored at the session start.
    const auto deleted = MultiAAFArranger::deleting(a.entries[0].id, a);
    EXPECT_EQ(orderLetters(deleted), "BC");
    EXPECT_EQ(modes(deleted), (std::vector{LinkMode::manual, LinkMode::stack}));
    EXPECT_EQ(starts(deleted), (std::vector<std::int64_t>{48000, 48000}));

    // An unknown id still recomputes.
    EXPECT_EQ(modes(MultiAAFArranger::deleting(Uuid::random(), a)),
              (std::vector{LinkMode::manual, LinkMode::chain, LinkMode::stack}));
}

TEST(MultiAAFArranger, TypedStartsAndLinkModes) {
    auto a = abc();
    // A start that isn't a full timecode yields no arrangement, so test the result before using
    // it.
    EXPECT_EQ(MultiAAFArranger::settingStart(a.entries[1].id, "1:00", a), std::nullopt);

    // A chained entry given a start turns manual; the chained one after it follows its new end.
    auto typed = *MultiAAFArranger::settingStart(a.entries[1].id, "01:00:00:00", a);
    EXPECT_EQ(modes(typed), (std::vector{LinkMode::manual, LinkMode::manual, LinkMode::chain}));
    EXPECT_EQ(starts(typed), (std::vector<std::int64_t>{0, hour48k, hour48k + 480000}));

    // The first entry stays manual whatever is asked; one switched to manual keeps its place.
    EXPECT_EQ(MultiAAFArranger::settingLinkMode(a.entries[0].id, LinkMode::stack, a), a);
    auto manual = MultiAAFArranger::settingLinkMode(a.entries[2].id, LinkMode::manual, a);
    EXPECT_EQ(starts(manual), starts(a));
    EXPECT_EQ(manual.entries[2].linkMode, LinkMode::manual);

    // A typed start is clamped to the bound whatever the rate.
    auto high = MultiAAFArranger::adding({file("A", meta(96000, 25, 10))}, false, {});
    // The bound is a sample count, not a time: 23 hours at 96 kHz are 7,948,800,000 samples and
    // are cut to the same number as 30 hours at 48 kHz in the first test.
    EXPECT_EQ(MultiAAFArranger::settingStart(high.entries[0].id, "23:00:00:00", high)->entries[0].startSample,
              MultiAAFArranger::startBound);
}

TEST(MultiAAFArranger, NormalisationFrameRateFollowsTheDistinctRates) {
    auto a = MultiAAFArranger::adding({file("A", meta(48000, 25, 10))}, false, {});
    EXPECT_EQ(a.normalizationTargetFrameRate, std::nullopt);
    a = MultiAAFArranger::adding({file("B", meta(48000, 23.976, 10)), file("C", meta(48000, 23.976, 10))}, false, a);
    EXPECT_EQ(a.normalizationTargetFrameRate, 23.976);
    // Differs from the 23.976 just worked out, so its survival through the next addition and
    // reorder shows that a value already set isn't replaced while the rates still differ.
    a.normalizationTargetFrameRate = 25;
    a = MultiAAFArranger::adding({file("D", meta(48000, 29.97, 10))}, false, a);
    EXPECT_EQ(a.normalizationTargetFrameRate, 25); // a chosen rate is kept
    EXPECT_EQ(MultiAAFArranger::reordering(3, 0, a).normalizationTargetFrameRate, 25);

    auto twoRates = MultiAAFArranger::adding({file("A", meta(48000, 25, 10)), file("B", meta(48000, 24, 10))}, false, {});
    EXPECT_EQ(twoRates.normalizationTargetFrameRate, 25);
    // Without B a single rate is left, so the target is cleared even though it was set before.
    EXPECT_EQ(MultiAAFArranger::deleting(twoRates.entries[1].id, twoRates).normalizationTargetFrameRate, std::nullopt);
}

} // namespace
} // namespace kadro
