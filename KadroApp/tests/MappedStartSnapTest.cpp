// Which clips a mapped import moves onto the session's frames, and by how much: runs of touching clips
// move as one, nothing that lay on a track before the import is moved or moved onto.
#include "KadroApp/Pipeline/MappedStartSnap.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using Text = MappedStartSnap::SessionText;

// Builds small session texts from before and after an import, hands both to MappedStartSnap::plan
// with a frame grid, and checks the planned moves, the counters and the summary made from them.
// The plan is a comparison: rows found in both texts are earlier material that stays put, and rows
// found only in the later one are candidates to move. A separate table checks needed, which
// decides from the frame rates whether moving applies at all.
Text::Row row(const char* clip, std::int64_t start, std::int64_t end) {
    Text::Row r;
    r.channel = 1;
    r.clipName = SharedText(clip);
    r.startSample = start;
    r.endSample = end;
    // Derived from start and end so the three values cannot disagree; the end is exclusive, which
    // is why a clip ending at 96000 touches one starting there.
    r.durationSamples = end - start;
    return r;
}

Text text(std::vector<std::pair<std::string, std::vector<Text::Row>>> tracks) {
    Text t;
    for (auto& [name, rows] : tracks) {
        Text::Track track;
        track.name = name;
        track.rows = std::move(rows);
        t.tracks.push_back(std::move(track));
    }
    return t;
}

// 23.976 from 01:00:00:00 at 48 kHz: a frame every 2002 samples.
const SessionFrameGrid film(*FrameRate::of(23.976), 86400, 48000);

TEST(MappedStartSnap, RunsMoveToTheirFirstClipsNearestFrameAndLeaveOthersMaterialAlone) {
    // The same row goes into both texts, which marks it as earlier material. Its start, 100000, is
    // off the grid, yet it must not move.
    const auto old = row("old", 100000, 150160);
    const auto before = text({{"DX", {}}, {"FX", {old}}});
    // Frames fall on multiples of 2002. The gap before c is 1000 samples, so a, b and c form one
    // run. Knock's nearest frame is 75 * 2002 = 150150, ten samples before old ends at 150160, so
    // it has to stay.
    const auto after = text({{"DX",
                              {row("a", 48000, 96000), row("b", 96000, 120000), // butted
                               row("c", 121000, 130000),                        // less than a frame after b
                               row("d", 300000, 348000)}},
                             {"FX", {old, row("door", 160000, 200000), row("knock", 150200, 151000)}}});
    const auto plan = MappedStartSnap::plan(before, after, film);
    ASSERT_EQ(plan.moves.size(), 3u);
    const auto expect = [&](std::size_t i, const char* track, SampleRange range, std::int64_t shift,
                            std::int64_t clips) {
        SCOPED_TRACE(i);
        EXPECT_EQ(plan.moves[i].track, track);
        EXPECT_EQ(plan.moves[i].range, range);
        EXPECT_EQ(plan.moves[i].shift, shift);
        EXPECT_EQ(plan.moves[i].clips, clips);
    };
    // The first clip alone sets the shift for its run: 48000 is nearest to frame 24, at 24 * 2002
    // = 48048, so all three clips move by 48.
    expect(0, "DX", {48000, 130000}, 48048 - 48000, 3);
    expect(1, "DX", {300000, 348000}, 300300 - 300000, 1);
    expect(2, "FX", {160000, 200000}, 160160 - 160000, 1);
    EXPECT_EQ(plan.largestShift, 300);
    EXPECT_EQ(plan.betweenFrames, 2) << "b and c keep their place after a";
    EXPECT_EQ(plan.leftBeside, 1) << "knock would move onto old";

    const auto said = MappedStartSnap::summary(5, plan, film);
    // The five clips are the runs' 3 + 1 + 1, and 300 / 2002 rounds to 0.15 frame. Searching from
    // position 0 pins the beginning; the text up to the sample count is left open.
    EXPECT_EQ(
        said.rfind(
            "Map start timecode: 5 clips moved onto the session\u2019s frames, by at most 0.15 frame (", 0),
        0u)
        << said;
    EXPECT_NE(said.find(", 300 samples); 2 of them butt onto the clip before them"), std::string::npos)
        << said;
    EXPECT_NE(said.find("; 1 clip(s) beside material already on their track"), std::string::npos) << said;

    // Clips already on frames, or a text without the import's rows, move nothing.
    EXPECT_TRUE(MappedStartSnap::plan(before, text({{"DX", {row("e", 48048, 96096)}}}), film).moves.empty());
    // With the same text on both sides no row is new, so even the clips that lie off the grid
    // stay.
    EXPECT_TRUE(MappedStartSnap::plan(after, after, film).moves.empty());
}

TEST(MappedStartSnap, OnlyAMappedStartOnAnotherFramePaceIsMoved) {
    const auto r24 = FrameRate::of(24), r2398 = FrameRate::of(23.976), r2997 = FrameRate::of(29.97),
               r2997df = FrameRate::of(29.97, true), r25 = FrameRate::of(25);
    struct Case {
        bool maps;
        std::optional<FrameRate> aaf, session;
        bool needed;
    };
    // Moving needs a mapped start, both rates known, and two different paces; the false rows each
    // break one of these conditions.
    for (const auto& c : {Case{true, r24, r2398, true}, Case{true, r2997df, r25, true},
                          Case{true, r2997df, r2997, false}, // drop-frame numbering moves no frame
                          Case{true, r25, r25, false}, Case{false, r24, r2398, false},
                          Case{true, std::nullopt, r25, false}, Case{true, r24, std::nullopt, false}})
        EXPECT_EQ(MappedStartSnap::needed(c.maps, c.aaf, c.session), c.needed);
}

} // namespace
} // namespace kadro
