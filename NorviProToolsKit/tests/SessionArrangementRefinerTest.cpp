#include "NorviProToolsKit/SessionText/SessionArrangementRefiner.h"

#include <gtest/gtest.h>

using norvi::protools::PTSLClip;
using norvi::protools::SessionArrangementRefiner;
using norvi::protools::SessionClipImport;
using norvi::protools::SessionTrackImport;

namespace {

using Seconds = std::optional<double>;

PTSLClip entry(const std::string& name, Seconds timelineStart, Seconds sourceStart, Seconds sourceEnd,
               const std::string& file = "F1") {
    return {file, name, timelineStart, sourceStart, sourceEnd};
}

// The refined source start and duration of one parsed clip "DX" at `start` with a parsed length of 4.
struct RefinerCase {
    std::string what;
    double start;
    std::vector<PTSLClip> clipList;
    double sourceStart;
    Seconds duration;
};

} // namespace

TEST(SessionArrangementRefiner, TakesOffsetAndLengthFromTheRightEntry) {
    const Seconds none;
    const std::vector<RefinerCase> cases = {
        {"empty clip list", 65, {}, 0, 4.0},
        {"nearest of one file", 65, {entry("DX", 10, 1, 3), entry("DX", 70, 5, 8)}, 5, 3.0},
        {"equal distance: the earlier", 40, {entry("DX", 10, 1, 3), entry("DX", 70, 5, 8)}, 1, 2.0},
        {"one entry, however far", 65, {entry("DX", 9000, 2, 3)}, 2, 1.0},
        {"no start loses", 65, {entry("DX", none, 1, 2), entry("DX", 500, 3, 4)}, 3, 1.0},
        {"no start anywhere: the first", 65, {entry("DX", none, 1, 2), entry("DX", none, 3, 4)}, 1, 1.0},
        {"no source end: length kept", 65, {entry("DX", 65, 7, none)}, 7, 4.0},
        {"end before start: length kept", 65, {entry("DX", 65, 7, 6)}, 7, 4.0},
        {"no source start: unchanged", 65, {entry("DX", 65, none, 9)}, 0, 4.0},
        {"other names only", 65, {entry("DX 01", 65, 7, 9), entry("D", 65, 7, 9)}, 0, 4.0},
        // A name shared by clips of different files does not say which clip this is: only an entry at
        // the clip's own place is taken.
        {"shared name, other file far away",
         65,
         {entry("DX", 10, 1, 3, "F1"), entry("DX", 300, 5, 8, "F2")},
         0,
         4.0},
        {"shared name, one at its place",
         65,
         {entry("DX", 10, 1, 3, "F1"), entry("DX", 65.4, 5, 8, "F2")},
         5,
         3.0},
        {"unknown files, far away", 65, {entry("DX", 10, 1, 3, ""), entry("DX", 20, 5, 8, "")}, 0, 4.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<SessionTrackImport> parsed = {
            {"Dialog", {{"/a/dx.wav", c.start, 4.0, 0, "DX"}}},
            {"Empty", {}},
        };
        const auto refined = SessionArrangementRefiner::refine(parsed, c.clipList);
        ASSERT_EQ(refined.size(), 2u);
        EXPECT_EQ(refined[1], parsed[1]);
        ASSERT_EQ(refined[0].clips.size(), 1u);
        const SessionClipImport expected{"/a/dx.wav", c.start, c.duration, c.sourceStart, "DX"};
        EXPECT_EQ(refined[0].clips[0], expected);
        EXPECT_EQ(refined[0].name, "Dialog");
    }
}

TEST(SessionArrangementRefiner, NamesMatchCanonicallyAndNeverByPrefix) {
    // "é" precomposed in the clip list, decomposed in the parsed clip.
    const std::vector<SessionTrackImport> parsed = {
        {"T",
         {{"/a/x.wav", 1, std::nullopt, 0, "Caf\x65\xCC\x81"}, {"/a/x.wav", 2, 1.0, 0, "Caf\xC3\xA9 2"}}}};
    const auto refined = SessionArrangementRefiner::refine(parsed, {entry("Caf\xC3\xA9", 1, 3, 5)});
    EXPECT_EQ(refined[0].clips[0].sourceStart, 3);
    EXPECT_EQ(refined[0].clips[0].duration, 2.0);
    EXPECT_EQ(refined[0].clips[1], parsed[0].clips[1]);
}
