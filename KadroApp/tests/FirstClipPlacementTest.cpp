// Where an AAF's first clip lands against the session's start, in samples, as the host places it: each
// clock's frames at their exact rate, a frame's first sample its exact time rounded up.
#include "KadroApp/Pipeline/FirstClipPlacement.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

TEST(FirstClipPlacement, CountsSamplesFromTheSessionStartOnEachClock) {
    using Rate = MultiAAFPlacementCheck::FrameRate;
    const Rate film{24000.0 / 1001, false}, twentyFour{24, false}, dropFrame{30000.0 / 1001, true};
    const struct {
        const char* what;
        FirstClipPlacement::AAFStart aaf;
        Rate session;
        std::string sessionStart;
        std::optional<std::int64_t> offset;
    } cases[] = {
        {"same clock, same start", {"01:00:00:00", 24, 48000, 0}, twentyFour, "01:00:00:00", 0},
        {"same clock, a clip a second in", {"01:00:00:00", 24, 48000, 48000}, twentyFour, "01:00:00:00", 48000},
        {"24 into 23.976: 3.6 s early", {"01:00:00:00", 24, 48000, 0}, film, "01:00:00:00", -172800},
        {"23.976 into 24: 3.6 s late", {"01:00:00:00", 24000.0 / 1001, 48000, 0}, twentyFour, "01:00:00:00",
         172800},
        // 107892 frames at 30000/1001 end at 172799827.2 samples, the frame's first one 172799828.
        {"29.97 from 00:59:56:12 into 24", {"00:59:56:12", 30000.0 / 1001, 48000, 0}, twentyFour, "01:00:00:00",
         -172},
        {"the same, its clip 172 samples in", {"00:59:56:12", 30000.0 / 1001, 48000, 172}, twentyFour,
         "01:00:00:00", 0},
        {"drop frame into the same drop frame", {"01:00:00;00", 30000.0 / 1001, 48000, 0}, dropFrame,
         "01:00:00;00", 0},
        {"a drop-frame count of 30 runs at 29.97", {"01:00:00;00", 30, 48000, 0}, dropFrame, "01:00:00;00", 0},
        {"the session's label read on its own clock", {"01:00:00;00", 30000.0 / 1001, 48000, 0}, dropFrame,
         "01:00:00:00", 0},
        {"an unreadable AAF start", {"one hour", 24, 48000, 0}, twentyFour, "01:00:00:00", std::nullopt},
        {"an unreadable session start", {"01:00:00:00", 24, 48000, 0}, twentyFour, "", std::nullopt},
        {"no sample rate", {"01:00:00:00", 24, 0, 0}, twentyFour, "01:00:00:00", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FirstClipPlacement::fromSessionStart(c.aaf, c.session, c.sessionStart), c.offset) << c.what;
}

TEST(FirstClipPlacement, TheEarliestClipIsOfTheAudioTracks) {
    Project project;
    project.tracks.resize(3);
    project.tracks[0].mediaType = MediaType::video;
    project.tracks[0].clips = {{{}, 10}};
    project.tracks[1].clips = {{{}, 900}, {{}, 400}};
    project.tracks[2].clips = {{{}, 500}};
    EXPECT_EQ(FirstClipPlacement::earliestClip(project), 400);
    EXPECT_EQ(FirstClipPlacement::earliestClip(Project{}), std::nullopt);
}

} // namespace
} // namespace kadro
