/*
 * Checks the facts a session engine derives from a composition: sample rate, timecode rate and
 * start, and the kind of each slot. Most of these tests build a tree with the engine builders,
 * parse it and compare the outcome with values worked out by hand. The rest call the counting and
 * text conversions directly, with inputs at their edges such as negative frames, zero rates and
 * cut-off byte strings.
 */
#include "Morvane/Session/TimecodeCounting.h"
#include "Morvane/Session/StoredValues.h"
#include "Morvane/tests/SessionEngineTestFile.h"
#include <gtest/gtest.h>
#include <cmath>

using namespace morvane;
using namespace morvane::testing;
using namespace morvane::testing::engine;

namespace {

// The clip points at mob 9, which the files made by factsOf don't contain, so those facts come
// from the composition alone.
TestObject audio() { return sequence({sourceClip(9)}); }
// Both levels name the picture definition, because sequence would otherwise default to sound.
TestObject picture() { return sequence({sourceClip(9, 1, AAFWellKnownIDs::dataDefPicture)}, AAFWellKnownIDs::dataDefPicture); }

SessionFacts factsOf(const std::vector<TestObject>& slots) {
    return engineFor(fileRoot({composition(slots)})).sessionFacts();
}

} // namespace

// A later composition replaces an earlier one only if it has at least as many slots: 4 and 4 pick
// the second, 5 and 4 the first.
TEST(SessionFactsTest, timelineIsTheCompositionWithMostSlotsLastAmongEquals) {
    auto withSlots = [](std::uint8_t tag, int count) {
        std::vector<TestObject> slots(count, slot(audio()));
        return composition(slots, tag);
    };
    // Five slots beat the four of the compositions in the first check, so a choice by count alone
    // would wrongly pick this master mob.
    const auto master = mob(AAFWellKnownIDs::masterMob, 9, {slot(audio()), slot(audio()), slot(audio()), slot(audio()), slot(audio())});
    auto timelineOf = [](const std::vector<TestObject>& mobs) {
        const auto file = aafFile(fileRoot(mobs));
        auto found = AAFSessionEngine::findTimelineMob(file.mobsInStorageOrder());
        // The last byte of the mob ID is the tag, so each mob in these files needs one.
        return found ? std::optional<std::uint8_t>(found->properties().bytes(pid::mobMobID)->back()) : std::nullopt;
    };
    EXPECT_EQ(timelineOf({withSlots(1, 4), withSlots(2, 4), master}), 2);
    EXPECT_EQ(timelineOf({withSlots(1, 5), withSlots(2, 4)}), 1);
    EXPECT_EQ(timelineOf({master, withSlots(3, 0)}), 3) << "a single composition counts without slots";
    EXPECT_EQ(timelineOf({master}), std::nullopt);
}

TEST(SessionFactsTest, defaultsWithoutTimelineOrTimecode) {
    const SessionFacts defaults;
    EXPECT_EQ(engineFor(fileRoot({})).sessionFacts(), defaults);
    EXPECT_FALSE(engineFor(fileRoot({})).timeline());
    // Slots without a timecode among them, with sound at 48000 and picture at 25, give exactly the
    // default facts.
    const auto facts = factsOf({slot(audio()), slot(picture(), 25, 1, 2)});
    EXPECT_EQ(facts, defaults);
}

TEST(SessionFactsTest, ratesFromSlots) {
    EXPECT_EQ(factsOf({slot(audio(), 48000), slot(audio(), 44100, 1, 2)}).sampleRate, 44100) << "last audio slot wins";
    // An edit rate of exactly 1000 is a frame rate on a picture slot and no frame rate on a timecode slot,
    // whose start then counts its thousandths of a second.
    const auto thousand = factsOf({slot(picture(), 1000), slot(timecode(120, 25), 1000, 1, 2)});
    EXPECT_EQ(thousand.sampleRate, 48000);
    EXPECT_DOUBLE_EQ(thousand.timecodeRate, 1000.0);
    EXPECT_EQ(thousand.timecodeStart, "00:00:00:03");
    EXPECT_DOUBLE_EQ(thousand.tcSlotEditRate, 25.0) << "the start counts the timecode's own frames";
}

// Each case pairs a slot list with its expected facts. The rate and the timecode slot's edit rate
// are separate expectations because they can differ, as when the frame rate or the start is
// missing.
TEST(SessionFactsTest, timecodeSlotChoiceAndStart) {
    struct Case {
        const char* what;
        std::vector<TestObject> slots;
        double rate;
        const char* start;
        std::int64_t startFrames;
        double tcSlotRate;
    };
    const double ntsc = 30000.0 / 1001.0, film = 24000.0 / 1001.0;
    // The sequence itself has neither start nor frame rate; both must come from its first
    // component, which carries no data definition.
    const TestObject fpsOnComponent = sequence({TestObject(AAFWellKnownIDs::timecode).integer(pid::timecodeFPS, 25, 2).integer(pid::timecodeStart, 90000)},
                              AAFWellKnownIDs::dataDefTimecode);
    std::vector<Case> cases;
    cases.push_back({"25 fps", {slot(audio()), slot(timecode(90000, 25), 25, 1, 2)}, 25.0, "01:00:00:00", 90000, 25.0});
    // No timecode slot runs at the picture's 24, so the one at 29.97 is taken anyway. Its label
    // counts 30 to the second: 108000 / 30 is 3600 seconds.
    cases.push_back({"drop-frame second pass", {slot(picture(), 24), slot(timecode(108000, 30), 30000, 1001, 2)}, ntsc,
                     "01:00:00:00", 108000, ntsc});
    // The 30 fps slot comes first but doesn't match the picture, so the later slot at 25 wins, and
    // its 50 frames are 2 seconds.
    cases.push_back({"first pass prefers the picture rate",
                     {slot(picture(), 25), slot(timecode(3, 30), 30, 1, 2), slot(timecode(50, 25), 25, 1, 3)}, 25.0,
                     "00:00:02:00", 50, 25.0});
    cases.push_back({"fps on first component", {slot(fpsOnComponent, 25, 1, 2)}, 25.0, "01:00:00:00", 90000, 25.0});
    // The timecode rate is 25 here although the slot runs at 23.976. The label still follows the
    // slot, counting 24 to the second: 86400 / 24 is one hour.
    cases.push_back({"fps missing: slot rate counts", {slot(timecode(86400, std::nullopt), 24000, 1001, 2)}, 25.0,
                     "01:00:00:00", 86400, film});
    // Drop-frame skips two numbers in 54 of the 60 minutes of an hour, 108 in all, so frame 107892
    // is numbered as 108000, one full hour.
    cases.push_back({"drop-frame start numbered as the editor shows it",
                     {slot(timecode(107892, 30).integer(pid::timecodeDrop, 1, 1), 30000, 1001, 2)}, ntsc, "01:00:00;00",
                     107892, ntsc});
    // Only the label stops at zero; the stored frame count keeps its sign.
    cases.push_back({"negative start kept", {slot(timecode(-5, 25), 25, 1, 2)}, 25.0, "00:00:00:00", -5, 25.0});
    // Without a start the timecode slot's own rate of 24 isn't taken over, and tcSlotEditRate
    // stays at 25.
    cases.push_back({"no start anywhere", {slot(picture(), 24), slot(timecode(std::nullopt, 24), 24, 1, 2)}, 24.0,
                     "00:00:00:00", 0, 25.0});
    for (const auto& c : cases) {
        const auto facts = factsOf(c.slots);
        EXPECT_NEAR(facts.timecodeRate, c.rate, 1e-9) << c.what;
        EXPECT_EQ(facts.timecodeStart, c.start) << c.what;
        EXPECT_EQ(facts.timecodeStartFrames, c.startFrames) << c.what;
        EXPECT_NEAR(facts.tcSlotEditRate, c.tcSlotRate, 1e-9) << c.what;
    }
}

// At 30 the labels ;00 and ;01 are skipped each minute except every tenth, so frame 1800 reads
// 00:01:00;02 and ten minutes take 18000 - 18 = 17982 frames. The skip grows with the rate: 4
// numbers at 60 and 8 at 120, where an hour is 432000 - 432 = 431568 frames. Negative frames read
// as zero.
TEST(SessionFactsTest, timecodeCountingLabels) {
    struct Case {
        TimecodeCounting counting;
        std::int64_t frames;
        const char* label;
    };
    const double ntsc = 30000.0 / 1001.0;
    for (const auto& c : {Case{{30, ntsc, true}, 1799, "00:00:59;29"}, Case{{30, ntsc, true}, 1800, "00:01:00;02"},
                          Case{{30, ntsc, true}, 3598, "00:02:00;02"}, Case{{30, ntsc, true}, 17981, "00:09:59;29"},
                          Case{{30, ntsc, true}, 17982, "00:10:00;00"}, Case{{30, ntsc, true}, 107892, "01:00:00;00"},
                          Case{{30, ntsc, true}, -3, "00:00:00;00"}, Case{{60, 2 * ntsc, true}, 3600, "00:01:00;04"},
                          Case{{120, 4 * ntsc, true}, 431568, "01:00:00;00"},
                          Case{{24, 24, true}, 24 * 61, "00:01:01:00"}, // no drop-frame numbering at 24
                          Case{{30, ntsc, false}, 1800, "00:01:00:00"}})
        EXPECT_EQ(c.counting.label(c.frames), c.label) << c.frames << " at " << c.counting.fps;

    // Frames of sample positions at 29.97: a position truncated to samples still lands on its frame.
    const TimecodeCounting ntscCounting = TimecodeCounting::of(ntsc, false);
    EXPECT_EQ(ntscCounting.fps, 30);
    EXPECT_EQ(ntscCounting.frames(1601, 48000), 1);  // frame 1 starts at 1601.6
    EXPECT_EQ(ntscCounting.frames(1599, 48000), 0);
    // Frame 107892 starts at sample 172799827.2, so the position has lost its fraction and must
    // not fall back to frame 107891.
    EXPECT_EQ(ntscCounting.frames(172799827, 48000), 107892);
    // A sample rate of zero gives frame 0 instead of a division by zero.
    EXPECT_EQ(ntscCounting.frames(480, 0), 0);
    EXPECT_EQ(TimecodeCounting::of(0, true).fps, 25);
}

// The fourth segment has no data definition, and the sound clip inside it doesn't count, so it is
// "other". The fifth has none either, yet its class, start and frame rate are enough to make it a
// timecode.
TEST(SessionFactsTest, dataDefKindReadsTheSegmentOnly) {
    const auto file = aafFile(fileRoot({composition({slot(audio()), slot(picture()), slot(timecode(0, 25)),
                                                     slot(sequence({sourceClip(1)}, std::nullopt)),
                                                     slot(TestObject(aafClass(0x09)).integer(pid::timecodeStart, 1).integer(pid::timecodeFPS, 25))})}));
    std::vector<AAFTrackKind> kinds;
    for (const auto& s : file.mobsInStorageOrder().front().refChildren(pid::mobSlots))
        kinds.push_back(AAFSessionEngine::dataDefKind(*s.strongRefChild(pid::mobSlotSegment)));
    EXPECT_EQ(kinds, (std::vector<AAFTrackKind>{AAFTrackKind::audio, AAFTrackKind::video, AAFTrackKind::timecode,
                                                AAFTrackKind::other, AAFTrackKind::timecode}));
}

// Texts long enough to be narrowed eight units at a time, with the unit that ends the plain run
// on either side of each block of eight.
TEST(SessionFactsTest, utf16TextPastEightUnits) {
    // Writes each unit low byte first, the order in which utf16String reads them.
    const auto utf16 = [](const std::u16string& text) {
        Bytes out;
        for (const auto unit : text) {
            out.push_back(static_cast<std::uint8_t>(unit & 0xFF));
            out.push_back(static_cast<std::uint8_t>(unit >> 8));
        }
        return out;
    };
    const struct {
        // A string object rather than a pointer, so that the cases built with an explicit length
        // of 17 keep their inner NUL and the text behind it.
        std::u16string text;
        std::string utf8;
    } cases[] = {
        {u"abcdefgh", "abcdefgh"},
        {u"abcdefghijklmnopq", "abcdefghijklmnopq"},
        {u"abcdefg\u00e9xyz", "abcdefg\xC3\xA9xyz"},
        {u"abcdefgh\u00e9", "abcdefgh\xC3\xA9"},
        {u"abcdefghijklmno\u0141p", "abcdefghijklmno\xC5\x81p"},
        // A unit whose low byte alone reads as ASCII; one at 0x8000 and up, below zero when signed.
        {u"abc\u0141defghijk", "abc\xC5\x81" "defghijk"},
        {u"abcdefghij\u8041kl", "abcdefghij\xE8\x81\x81kl"},
        {u"abcdefgh\x7F\x80", "abcdefgh\x7F\xC2\x80"},
        // The first NUL unit ends the text; an unpaired surrogate is U+FFFD.
        {std::u16string(u"abcdefgh\0ijklmnop", 17), "abcdefgh"},
        {std::u16string(u"abcdefghijklmno\0p", 17), "abcdefghijklmno"},
        {u"abcdefgh\xDC00ijklmnop", "abcdefgh\xEF\xBF\xBDijklmnop"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StoredValues::utf16String(utf16(c.text)), c.utf8) << c.utf8;
    auto odd = utf16(u"abcdefghijklmnop");
    // 31 bytes are left: 15 whole units and the low byte of "p", which is dropped.
    odd.pop_back();
    EXPECT_EQ(StoredValues::utf16String(odd), "abcdefghijklmno") << "a last half unit";
}

TEST(SessionFactsTest, textHelpers) {
    EXPECT_EQ(AAFSessionEngine::framesToTC(-5, 25), "00:00:00:00");
    // Hours don't wrap at a day: 2160000 / 25 is 86400 seconds, shown as 24.
    EXPECT_EQ(AAFSessionEngine::framesToTC(2160000, 25), "24:00:00:00");
    EXPECT_EQ(AAFSessionEngine::framesToTC(100, 0), "00:00:00:00");
    EXPECT_EQ(AAFSessionEngine::framesToTC(25 * 3600 * 100 + 25 * 61 + 3, 25), "100:01:01:03");
    // The frames in an hour, 3600 times this rate, don't fit in a signed 64-bit integer; the
    // result is the zero label.
    EXPECT_EQ(AAFSessionEngine::framesToTC(5, INT64_MAX / 2), "00:00:00:00") << "an hour beyond 64 bits";

    // The year is two bytes, low byte first: 0x07E8 is 2024. Month, day, hour, minute and second
    // take one byte each, and the eighth byte doesn't show in the text.
    EXPECT_EQ(StoredValues::dateString(Bytes{0xE8, 0x07, 3, 7, 0x0E, 5, 9, 0}), "2024-03-07 14:05:09");
    // Padding is a minimum: zeros fill short fields, out-of-range bytes keep every digit.
    EXPECT_EQ(StoredValues::dateString(Bytes{5, 0, 0, 0, 0, 0, 0, 0}), "0005-00-00 00:00:00");
    EXPECT_EQ(StoredValues::dateString(Bytes{0xFF, 0xFF, 200, 99, 255, 10, 100, 0}), "65535-200-99 255:10:100");
    // Seven bytes would cover each printed field, but a value shorter than eight is refused as a
    // whole.
    EXPECT_EQ(StoredValues::dateString(Bytes{0xE8, 0x07, 3, 7, 0x0E, 5, 9}), std::nullopt);
    EXPECT_EQ(StoredValues::dateString(std::nullopt), std::nullopt);

    EXPECT_EQ(StoredValues::utf16String(Bytes{0x41, 0, 0x42, 0, 0, 0, 0x43, 0}), "AB");
    EXPECT_EQ(StoredValues::utf16String(Bytes{0x41, 0, 0x42}), "A");
    // ASCII runs around units whose low byte alone would read as ASCII.
    EXPECT_EQ(StoredValues::utf16String(Bytes{0x41, 0, 0x62, 0, 0xE9, 0, 0x41, 0x01, 0x63, 0}), "Ab\xC3\xA9\xC5\x81" "c");
    EXPECT_EQ(StoredValues::utf16String(Bytes{}), "");
    // The first two units are a surrogate pair and join into one four-byte character. The lone one
    // after them is replaced without swallowing the "A" that follows.
    EXPECT_EQ(StoredValues::utf16String(Bytes{0x3D, 0xD8, 0x00, 0xDE, 0x00, 0xD8, 0x41, 0}), "\xF0\x9F\x98\x80\xEF\xBF\xBD" "A");

    // An empty optional becomes JSON null, and a filled one becomes its plain value.
    EXPECT_TRUE(AAFSessionEngine::orNull(std::optional<int>{}).is_null());
    EXPECT_EQ(AAFSessionEngine::orNull(std::optional<std::string>{"x"}), "x");
}
