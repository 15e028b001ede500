// The analysis line for an AAF against the open session's clock: where its first clip lands when its
// timecode is kept, or that it lands before the session start; nothing when the clocks agree, the start is
// mapped or the facts are missing.
#include "Kadro2PanelUI/Views/Analysis/AnalysisRateNotice.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using SessionRate = MultiAAFPlacementCheck::FrameRate;

// Builds a minimal AAF for the cases below. `fps` is the exact rate, such as 24000.0 / 1001, while
// `drop` goes only into the timecode rate. Without a first clip, the start timecode, the sample
// rate and the tracks are left as the payload defaults them, which is how the cases with missing
// facts are made.
morvane::AAFSessionPayload noticeAAF(double fps, bool drop, std::optional<std::string> firstClip) {
    morvane::AAFSessionPayload p;
    p.info.timelineFPS = fps;
    // `tier1` is optional, so it has to be emplaced before the two assignments through it.
    p.metadata.tier1.emplace();
    p.metadata.tier1->firstClip = std::move(firstClip);
    // The timecode rate carries the whole count of frames per second, not the real speed:
    // 24000/1001 is about 23.976 and is stored here as 24, while `timelineFPS` keeps the exact
    // value.
    p.metadata.tier1->timecodeRate = morvane::AAFSessionPayload::Rate{std::round(fps), drop, std::nullopt};
    // The first clip at the AAF's start.
    if (p.metadata.tier1->firstClip) {
        // Read back from the payload because the parameter was moved from above and no longer
        // holds a dependable value.
        p.info.timecodeStart = p.metadata.tier1->firstClip;
        p.info.sampleRate = 48000;
        p.tracks.push_back({});
        p.tracks.back().clips.push_back({});
    }
    return p;
}

// The leading space joins this sentence to the line it is appended to. Each expected notice in the
// first test ends with it, whether the clip lands or the import would fail.
const std::string noticeChoice = " Choose \u201cMap start timecode to\u201d under Timecode Mapping to place "
                                 "it at a start of your choosing.";

// A landing is worked out through real time: the AAF's frame count divided by its exact rate, then
// multiplied by the session's rate and written as a label. 01:00:00:00 at 24 fps is 86400 frames
// or 3600 s, which at 24000/1001 is about 86313.7 frames. That rounds to 86314, or 00:59:56:10,
// ahead of a session starting at 01:00:00:00.
TEST(AnalysisRateNotice, SaysWhereTheFirstClipLandsOrThatItCannot) {
    const auto film = *SessionRate::of(24000.0 / 1001), pal = *SessionRate::of(25),
               drop = *SessionRate::of(30000.0 / 1001, true);
    // Stops just before the parenthesis, because the failing wording gives only the timecode
    // there, while the landing wording adds "in the AAF".
    const std::string filmInto = "The AAF runs at 24 fps and the session at 23.976 fps: its first clip ";
    // Shared by two cases, so an AAF given as 30 drop-frame must read exactly like one given as
    // 30000/1001 drop-frame. The label 01:00:10;00 skips 108 numbers in its first hour, so it is
    // frame 108300 - 108 = 108192, or about 3610.006 s. At 25 fps that is frame 90250, which is
    // 01:00:10:00.
    const std::string droppedLands = "The AAF runs at 29.970 fps drop-frame and the session at 25 fps: its "
                                     "first clip (01:00:10;00 in the AAF) lands at 01:00:10:00 in the session.";
    // Going the other way, 01:00:00:00 at 24000/1001 is 3603.6 s, or 86486.4 frames at 24 fps,
    // hence 01:00:03:14. Into drop-frame, 3600 s is about 107892.1 frames, and frame 107892 is
    // labelled 01:00:00;00 because of the 108 skipped numbers.
    const struct {
        const char* what;
        morvane::AAFSessionPayload aaf;
        // The session's rate and, where known, its start. Without a start there is nothing to
        // compare the landing with, so a differing rate still gives the landing but no warning of
        // a failed import.
        OpenSessionClock session;
        // `std::nullopt` means that no notice is expected.
        std::optional<std::string> line;
    } cases[] = {
        {"24 into a 23.976 session at the same start",
         noticeAAF(24, false, "01:00:00:00"),
         {film, "01:00:00:00"},
         filmInto +
             "(01:00:00:00) would land at 00:59:56:10, before the session start (01:00:00:00), so the "
             "import would fail." +
             noticeChoice},
        {"29.97 drop-frame into 25",
         noticeAAF(30000.0 / 1001, true, "01:00:10;00"),
         {pal, "00:59:00:00"},
         droppedLands + noticeChoice},
        {"a drop-frame count of 30 reads as 29.97",
         noticeAAF(30, true, "01:00:10;00"),
         {pal, std::nullopt},
         droppedLands + noticeChoice},
        {"23.976 into 24, start unknown",
         noticeAAF(24000.0 / 1001, false, "01:00:00:00"),
         {FrameRate::orDefault(24, false), std::nullopt},
         "The AAF runs at 23.976 fps and the session at 24 fps: its first clip (01:00:00:00 in the AAF) "
         "lands at 01:00:03:14 in the session." +
             noticeChoice},
        {"same clock, before the start",
         noticeAAF(25, false, "00:00:10:00"),
         {pal, "01:00:00:00"},
         "The AAF\u2019s first clip (00:00:10:00) would land before the session start (01:00:00:00), so "
         "the import would fail." +
             noticeChoice},
        {"same clock, inside the session",
         noticeAAF(25, false, "01:00:10:00"),
         {pal, "01:00:00:00"},
         std::nullopt},
        {"drop-frame into the same drop-frame session",
         noticeAAF(30000.0 / 1001, true, "01:00:00;00"),
         {drop, "01:00:00;00"},
         std::nullopt},
        {"a drop-frame session's start read with colons",
         noticeAAF(30000.0 / 1001, true, "00:59:50;00"),
         {drop, "01:00:00:00"},
         "The AAF\u2019s first clip (00:59:50;00) would land before the session start (01:00:00;00), so the "
         "import would fail." +
             noticeChoice},
        {"24 into a drop-frame session writes the landing in drop frame",
         noticeAAF(24, false, "01:00:00:00"),
         {drop, "01:00:00;00"},
         "The AAF runs at 24 fps and the session at 29.970 fps drop-frame: its first clip (01:00:00:00 in "
         "the AAF) lands at 01:00:00;00 in the session." +
             noticeChoice},
        {"no first clip", noticeAAF(24, false, std::nullopt), {film, "01:00:00:00"}, std::nullopt},
        // 107892 frames at 30000/1001 end 172.8 samples before 3600 s: the label rounds onto the start.
        {"29.97 a few samples before a 24 fps start",
         noticeAAF(30000.0 / 1001, false, "00:59:56:12"),
         {FrameRate::orDefault(24, false), "01:00:00:00"},
         "The AAF runs at 29.970 fps and the session at 24 fps: its first clip (00:59:56:12) would land "
         "before "
         "the session start (01:00:00:00), so the import would fail." +
             noticeChoice},
        {"29.97 a frame later lands inside",
         noticeAAF(30000.0 / 1001, false, "00:59:56:13"),
         {FrameRate::orDefault(24, false), "01:00:00:00"},
         "The AAF runs at 29.970 fps and the session at 24 fps: its first clip (00:59:56:13 in the AAF) "
         "lands "
         "at 01:00:00:01 in the session." +
             noticeChoice},
    };
    for (const auto& c : cases) {
        // Default session data is used here, so the notice depends on the two clocks alone.
        EXPECT_EQ(AnalysisRateNotice::of(c.aaf, c.session, SessionData{}), c.line) << c.what;
        // The run confirmation repeats the line only where the import would fail.
        const bool fails = c.line && c.line->find("before the session start") != std::string::npos;
        // `beforeStart` must return the very same text as `of`, or nothing, so a landing inside
        // the session gives a line in one and silence in the other.
        EXPECT_EQ(AnalysisRateNotice::beforeStart(c.aaf, c.session, SessionData{}),
                  fails ? c.line : std::nullopt)
            << c.what;
    }

    // The user placed the AAF otherwise: nothing to say.
    using Mapping = SessionData::TimecodeMapping;
    // The first case is reused because it gives a notice under default data. The silence expected
    // here can therefore only come from the mapping.
    for (const auto mapping : {Mapping::mapStartTimecode, Mapping::maintainRelative}) {
        SessionData data;
        data.timecodeMapping = mapping;
        EXPECT_EQ(AnalysisRateNotice::of(cases[0].aaf, cases[0].session, data), std::nullopt);
        EXPECT_EQ(AnalysisRateNotice::beforeStart(cases[0].aaf, cases[0].session, data), std::nullopt);
    }
}

// A multi-AAF run: the AAFs not at the session's rate are named with theirs; with no session clock, AAFs at
// different rates are all named; nothing when they agree or no rate is known.
TEST(AnalysisRateNotice, NamesTheAAFsOfAMultiAAFRunAtAnotherRate) {
    const auto pal = *SessionRate::of(25), drop = *SessionRate::of(30000.0 / 1001, true);
    // Only `timelineFPS` is cleared; the timecode rate of 25 remains. In the mixed-rates case
    // R2.aaf must go unnamed, so that leftover rate must not stand in for the missing one.
    auto unknown = noticeAAF(25, false, std::nullopt);
    unknown.info.timelineFPS.reset();
    // Follows the list of names directly, so it too begins with a space. It ends both wordings,
    // with or without a session clock.
    const std::string then =
        " Their clips keep their real time from each AAF\u2019s arranged start, so the "
        "session\u2019s timecode will not read as the AAF\u2019s: check their places after import.";
    using Read = std::vector<std::pair<std::string, morvane::AAFSessionPayload>>;
    // Rates match only if the drop-frame flag matches too: 30000/1001 without drop-frame is named
    // against a drop-frame session of the same speed. A first clip isn't needed, as R3.aaf is
    // named without one.
    const struct {
        const char* what;
        Read aafs;
        // With a clock, each known rate is compared with the session's; without one, the AAFs are
        // compared with each other, and a single shared rate gives no line.
        std::optional<OpenSessionClock> session;
        std::optional<std::string> line;
    } cases[] = {
        {"one of three at the session's rate",
         {{"R1.aaf", noticeAAF(25, false, "01:00:00:00")},
          {"R2.aaf", noticeAAF(24000.0 / 1001, false, "01:00:00:00")},
          {"R3.aaf", noticeAAF(30000.0 / 1001, true, std::nullopt)}},
         OpenSessionClock{pal, "01:00:00:00"},
         "Not at the session\u2019s 25 fps: R2.aaf at 23.976 fps, R3.aaf at 29.970 fps drop-frame." + then},
        {"all at the session's drop-frame rate",
         {{"R1.aaf", noticeAAF(30000.0 / 1001, true, "01:00:00;00")},
          {"R2.aaf", noticeAAF(30, true, std::nullopt)}},
         OpenSessionClock{drop, std::nullopt},
         std::nullopt},
        {"non-drop against the drop-frame session",
         {{"R1.aaf", noticeAAF(30000.0 / 1001, false, "01:00:00:00")}},
         OpenSessionClock{drop, std::nullopt},
         "Not at the session\u2019s 29.970 fps drop-frame: R1.aaf at 29.970 fps." + then},
        {"no session clock, mixed rates",
         {{"R1.aaf", noticeAAF(25, false, "01:00:00:00")},
          {"R2.aaf", unknown},
          {"R3.aaf", noticeAAF(24, false, "01:00:00:00")}},
         std::nullopt,
         "The AAFs run at different rates: R1.aaf at 25 fps, R3.aaf at 24 fps." + then},
        {"no session clock, one rate",
         {{"R1.aaf", noticeAAF(24, false, "01:00:00:00")}, {"R2.aaf", noticeAAF(24, false, "")}},
         std::nullopt,
         std::nullopt},
        {"no rate known", {{"R1.aaf", unknown}}, OpenSessionClock{pal, "01:00:00:00"}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AnalysisRateNotice::ofAAFs(c.aafs, c.session), c.line) << c.what;
}

} // namespace
} // namespace kadro
