// Timeline timecode texts and the marker layout and tooltip, as tables.
#include "Kadro2PanelUI/Core/Timeline/MarkerTimecode.h"
#include "Kadro2PanelUI/Core/Timeline/MarkerTooltip.h"
#include "Kadro2PanelUI/Core/Timeline/TimecodeFormatter.h"
#include "Kadro2PanelUI/Core/Timeline/TimelineMarkerLayout.h"
#include "KadroShared/Testing/SessionTimecodeTable.h"

#include <gtest/gtest.h>

#include <limits>

namespace kadro {
namespace {

// Covers both directions: string() adds elapsed seconds to a start text and prints the label,
// startOffset() turns a start text into seconds.
TEST(TimecodeFormatter, PrintsTheReadoutsOfTheTable) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double time;
        std::string start;
        double rate;
        std::string text;
    };
    // Elapsed frames are truncated, then added to the start's frame count: 3.5 s at 25 is 87.5, so
    // 87, or 3 s and 12 frames. An hour at 29.97 is 107892 frames; with the start's 108000 that
    // makes 215892, or 7196 s and 12 frames at 30 a second, hence 01:59:56:12. The last row pins
    // the rate as written: 12345.678 × 23.976 is 295999.98, while 24000/1001 would reach 296000
    // and print one frame more.
    const std::vector<Case> cases = {
        {0, "01:00:00:00", 25, "01:00:00:00"},      {3.5, "00:00:00:00", 25, "00:00:03:12"},
        {1.04, "00:00:00:00", 25, "00:00:01:01"},   {0.999, "00:00:00:00", 29.97, "00:00:00:29"},
        {1.0, "00:00:00:00", 29.97, "00:00:00:29"}, {0.5, "00:00:00:00", 23.976, "00:00:00:11"},
        {1.0011, "00:00:00:00", 29.97, "00:00:01:00"}, {0.5006, "00:00:00:00", 23.976, "00:00:00:12"},
        {-5, "01:00:00:00", 25, "01:00:00:00"},     {0, "01:00:00;00", 25, "00:00:00:00"},
        {0, " 01:00:00:00", 25, "00:00:00:00"},     {0, "01:00:00:00:", 25, "00:00:00:00"},
        {0, "+01:00:00:00", 25, "01:00:00:00"},     {0, "1:2:3:4", 25, "01:02:03:04"},
        {2, "23:59:59:00", 25, "24:00:01:00"},      {360000, "00:00:00:00", 25, "100:00:00:00"},
        {0, "01::00:00", 25, "00:00:00:00"},        {0, "12345678901234567890:00:00:00", 25, "00:00:00:00"},
        {0, "2562047788015215:00:00:00", 25, "00:00:00:00"}, // hours × 3600 leave the 64-bit range
        {inf, "00:00:00:00", 25, "00:00:00:00"},    {std::nan(""), "00:00:10:00", 25, "00:00:10:00"},
        {1, "00:00:00:00", inf, "00:00:00:00"},
        // A start before zero: each field truncated toward zero, with its sign.
        {0, "-01:00:00:00", 25, "-1:00:00:00"},     {0, "-01:00:30:00", 25, "00:-59:-30:00"},
        {1.5, "00:-1:00:00", 25, "00:00:-58:00"},
        // An hour past an hour's start: frame-count labels at the pulled-down rates lag real time.
        {3600, "01:00:00:00", 23.976, "01:59:56:09"}, {3600, "01:00:00:00", 24, "02:00:00:00"},
        {3600, "01:00:00:00", 25, "02:00:00:00"},     {3600, "01:00:00:00", 29.97, "01:59:56:12"},
        {3600, "01:00:00;00", 29.97, "02:00:00;00"},  {3600, "01:00:00;00", 59.94, "02:00:00;00"},
        {3599.9, "01:00:00;00", 29.97, "01:59:59;27"}, {12345.678, "10:00:00:12", 23.976, "13:25:33:19"},
    };
    // The trace names the start, time and rate, since a failure would otherwise point at the same
    // line for each row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start + " + " + std::to_string(c.time) + " at " + std::to_string(c.rate));
        EXPECT_EQ(TimecodeFormatter::string(c.time, c.start, c.rate), c.text);
    }
    EXPECT_DOUBLE_EQ(TimecodeFormatter::startOffset("01:00:00:12", 25), 3600.48);
    // A rate of 0 or below counts as 25 here, so 12 frames stay 0.48 s.
    EXPECT_DOUBLE_EQ(TimecodeFormatter::startOffset("01:00:00:12", 0), 3600.48);
    EXPECT_DOUBLE_EQ(TimecodeFormatter::startOffset("01:00:00:12", -1), 3600.48);
    // A frame field beyond the rate is not refused: 30 / 25 adds 1.2 s.
    EXPECT_DOUBLE_EQ(TimecodeFormatter::startOffset("01:00:00:30", 25), 3601.2);
    // 108000 frames at 29.97 take longer than an hour; the drop-frame start below skips labels and
    // comes to 3600 s.
    EXPECT_DOUBLE_EQ(TimecodeFormatter::startOffset("01:00:00:00", 29.97), 3603.6036036036039);
    EXPECT_DOUBLE_EQ(TimecodeFormatter::startOffset("01:00:00;00", 59.94), 3600);
}

TEST(MarkerTimecode, PrintsAndOffsetsTheMarkersOfTheTable) {
    struct Case {
        std::int64_t samples;
        std::string start;
        std::int64_t sampleRate;
        double rate;
        std::string text;
    };
    // Works in whole samples, and 47999 is still frame 24 because nothing rounds up. An unreadable
    // field counts as 0 while the others stay, so "01:xx:00:00" is one hour. A sum beyond 64 bits
    // prints zero. Floors before zero: -61 s is hour -1, minute -2 (the floor of -61 / 60) and
    // second -1. The braced std::int64_t keeps the product of the 100-hour row from overflowing an
    // int.
    const std::vector<Case> cases = {
        {3600 * 48000, "00:00:00:00", 48000, 25, "01:00:00:00"},
        {47999, "00:00:00:00", 48000, 25, "00:00:00:24"},
        {24000, "00:00:00:00", 48000, 29.97, "00:00:00:14"},
        {24000, "00:00:00:00", 48000, 0, "00:00:00:00"},
        {24000, "00:00:00:00", 0, 25, "00:00:00:00"},
        {0, "01:xx:00:00", 48000, 25, "01:00:00:00"},
        {0, "12345678901234567890:00:00:01", 48000, 25, "00:00:00:01"},
        {std::numeric_limits<std::int64_t>::max(), "01:00:00:00", 48000, 25, "00:00:00:00"},
        {48000, "00:00:00:00", 48000, std::nan(""), "00:00:01:00"},
        {std::int64_t{100 * 3600 + 61} * 48000 + 47999, "00:00:00:00", 48000, 25, "100:01:01:24"},
        // Before zero: each field the floor of its signed remainder.
        {-24000, "00:00:00:00", 48000, 25, "-1:-1:-1:12"},
        {0, "00:-1:-1:00", 48000, 25, "-1:-2:-1:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.start + " + " + std::to_string(c.samples));
        EXPECT_EQ(MarkerTimecode::string(c.samples, c.start, c.sampleRate, c.rate), c.text);
    }
    // 12 frames at 25 are 0.48 s, or 23040 samples.
    EXPECT_EQ(MarkerTimecode::startOffsetSamples("01:00:00:12", 48000, 25), 3600 * 48000 + 23040);
    // 48000 / 29.97 is 1601.6, so offsets round to the nearest sample, unlike the printed frames,
    // which are cut off.
    EXPECT_EQ(MarkerTimecode::startOffsetSamples("00:00:00:01", 48000, 29.97), 1602);
    EXPECT_EQ(MarkerTimecode::startOffsetSamples("01:xx:00:00", 48000, 25), 3600 * 48000);
    // A drop-frame start at 25, a rate that drops no frames, gives no offset at all.
    EXPECT_EQ(MarkerTimecode::startOffsetSamples("01:00:00;00", 48000, 25), 0);
}

// Puts position and kind first because many rows need no comment; Marker itself is initialised as
// comment, position, kind.
Marker marker(std::int64_t at, std::string kind, std::string comment = "") {
    return Marker{std::move(comment), at, Marker::Kind{std::move(kind)}};
}

// The readout and the markers name a position as the session counts its timecode, drop-frame when the
// start is written so: far from the start at 23.976 and 29.97 that is not the real-time label.
TEST(TimelineTimecodeText, ReadoutAndMarkersCountAsTheSessionFarFromTheStart) {
    // Inside kadro, `testing` names kadro::testing, not the namespace of GoogleTest.
    for (const auto& c : testing::sessionTimecodeCases()) {
        SCOPED_TRACE(c.name());
        EXPECT_EQ(MarkerTimecode::string(c.sample, c.start, c.sampleRate, c.frameRate), c.label);
        // A sample in the middle of a frame must carry the same label as the frame's first one.
        EXPECT_EQ(MarkerTimecode::string(c.midSample, c.start, c.sampleRate, c.frameRate), c.label);
        EXPECT_EQ(MarkerTimecode::startOffsetSamples(c.label, c.sampleRate, c.frameRate), c.fromZero);
        // Uses the middle sample because a frame's first sample, turned into floating-point
        // seconds, can land just below the whole frame and be cut to the one before.
        const double seconds = double(c.midSample) / double(c.sampleRate);
        EXPECT_EQ(TimecodeFormatter::string(seconds, c.start, c.frameRate), c.label);
        const auto tip =
            MarkerTooltip::comment(marker(c.sample, "CommentMarker"), c.start, c.sampleRate, c.frameRate);
        // The marker has no comment, so the timecode is row 0; a comment would take that place.
        EXPECT_EQ(tip.rows.at(0).value, c.label);
    }
    // A drop-frame start counts drop-frame only at a rate that drops frames.
    EXPECT_EQ(TimecodeFormatter::string(0, "01:00:00;00", 29.97), "01:00:00;00");
    EXPECT_EQ(MarkerTimecode::startOffsetSamples("01:00:00;00", 48000, 29.97), 172'800'000);
    // The semicolon counts as drop-frame notation before the frames, not after the hours.
    EXPECT_EQ(MarkerTimecode::startOffsetSamples("01;00:00;00", 48000, 29.97), 0);
}

TEST(TimelineMarkerLayout, SplitsBoundariesFromCommentsAndFindsSourceBlocks) {
    // The kind must match "BoundaryMarker" exactly: the shortened, lower-case and space-ended
    // spellings land among the comments.
    const std::vector<Marker> input = {marker(500, "BoundaryMarker"), marker(100, "CommentMarker"),
                                       marker(100, "BoundaryMarker", "first"), marker(300, "BoundaryMarker"),
                                       marker(100, "BoundaryMarker", "second"), marker(50, "Boundary"),
                                       marker(40, "boundaryMarker"), marker(30, "BoundaryMarker ")};
    const auto [boundaries, comments] = TimelineMarkerLayout::split(input);
    std::vector<std::string> order;
    // Position and comment are joined so that the two markers at 100 show their order: sorting by
    // position keeps equal ones as they came in.
    for (const auto& m : boundaries) order.push_back(std::to_string(m.positionSamples) + m.comment);
    EXPECT_EQ(order, (std::vector<std::string>{"100first", "100second", "300", "500"}));
    std::vector<std::int64_t> commentPositions;
    for (const auto& m : comments) commentPositions.push_back(m.positionSamples);
    // Comments are not sorted; they stay in input order.
    EXPECT_EQ(commentPositions, (std::vector<std::int64_t>{100, 50, 40, 30}));

    using Names = std::vector<std::optional<std::string>>;
    const std::optional<std::string> none;
    // Lists the indices where a name begins after a different one, leaving out the first block. A
    // gap is not listed but does end a block, so "A" returns at index 2 after it.
    EXPECT_EQ(TimelineMarkerLayout::blockStarts(Names{"A", "A", "B", "B", "A"}), (std::vector<std::int64_t>{2, 4}));
    EXPECT_EQ(TimelineMarkerLayout::blockStarts(Names{"A", none, "A"}), (std::vector<std::int64_t>{2}));
    // The first named block is left out even when a gap precedes it.
    EXPECT_TRUE(TimelineMarkerLayout::blockStarts(Names{none, "A", "A"}).empty());
    EXPECT_TRUE(TimelineMarkerLayout::blockStarts(Names{"A"}).empty());
    EXPECT_TRUE(TimelineMarkerLayout::blockStarts(Names{}).empty());
}

TEST(MarkerTooltip, DescribesACommentMarker) {
    const auto plain = MarkerTooltip::comment(marker(72000, "CommentMarker"), "00:00:00:00", 48000, 25);
    EXPECT_EQ(plain.style, MarkerTooltip::Style::comment);
    EXPECT_EQ(plain.title, "Marker");
    EXPECT_EQ(plain.colorARGB, 0xFFE8C840u);
    EXPECT_EQ(plain.detail, std::nullopt);
    // 72000 samples at 48000 are 1.5 s, or 37.5 frames at 25, cut to 37: one second and 12 frames.
    EXPECT_EQ(plain.rows, (std::vector<MarkerTooltip::Row>{{"Timecode", "00:00:01:12"},
                                                           {"Position", "1.500 s"},
                                                           {"Sample", "72000"},
                                                           {"Type", "Comment Marker"}}));
    const auto commented = MarkerTooltip::comment(marker(-48000, "Marker", "Boom"), "00:00:00:00", 0, 25);
    // The comment adds a fifth row in front. This must be an ASSERT, since the lines below index
    // up to row 4.
    ASSERT_EQ(commented.rows.size(), 5u);
    EXPECT_EQ(commented.rows[0], (MarkerTooltip::Row{"Comment", "Boom"}));
    EXPECT_EQ(commented.rows[1].value, "00:00:00:00");
    // With a sample rate of 0 the position is divided by 1, while the timecode falls back to zero.
    EXPECT_EQ(commented.rows[2].value, "-48000.000 s");
    EXPECT_EQ(commented.rows[3].value, "-48000");
    // The type gets a space before a trailing "Marker" when a word precedes it; "Marker" alone and
    // "Event" stay as they are.
    EXPECT_EQ(commented.rows[4].value, "Marker");
    EXPECT_EQ(MarkerTooltip::comment(marker(0, "DescriptiveMarker"), "", 48000, 25).rows.back().value,
              "Descriptive Marker");
    EXPECT_EQ(MarkerTooltip::comment(marker(0, "Event"), "", 48000, 25).rows.back().value, "Event");
}

} // namespace
} // namespace kadro
