// Where an AAF's first clip lands against the session's start, in samples, as the host places it: each
// clock's frames at their exact rate, a frame placed at the first sample at or after its exact start.
#include "KadroApp/Pipeline/FirstClipPlacement.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

TEST(FirstClipPlacement, CountsSamplesFromTheSessionStartOnEachClock) {
    const auto film = *FrameRate::of(24000.0 / 1001), twentyFour = *FrameRate::of(24),
               dropFrame = *FrameRate::of(30000.0 / 1001, true), ntsc = *FrameRate::of(30000.0 / 1001);
    const auto aaf = [](const char* start, std::optional<FrameRate> rate, std::int64_t sampleRate,
                        std::int64_t firstClip) {
        return FirstClipPlacement::AAFStart{start, rate, sampleRate, firstClip};
    };
    const struct {
        const char* what;
        FirstClipPlacement::AAFStart aaf;
        FrameRate session;
        std::string sessionStart;
        std::optional<std::int64_t> offset;
    } cases[] = {
        {"same clock, same start", aaf("01:00:00:00", twentyFour, 48000, 0), twentyFour, "01:00:00:00", 0},
        {"same clock, a clip a second in", aaf("01:00:00:00", twentyFour, 48000, 48000), twentyFour,
         "01:00:00:00", 48000},
        {"24 into 23.976: 3.6 s early", aaf("01:00:00:00", twentyFour, 48000, 0), film, "01:00:00:00",
         -172800},
        {"23.976 into 24: 3.6 s late", aaf("01:00:00:00", film, 48000, 0), twentyFour, "01:00:00:00", 172800},
        // 107892 frames at 30000/1001 end at 172799827.2 samples: the host places the frame at 172799828.
        {"29.97 from 00:59:56:12 into 24", aaf("00:59:56:12", ntsc, 48000, 0), twentyFour, "01:00:00:00",
         -172},
        {"the same, its clip 172 samples in", aaf("00:59:56:12", ntsc, 48000, 172), twentyFour, "01:00:00:00",
         0},
        // Frame 2 at 29.97 starts 3203.2 samples in: placed at 3204, 4 samples after 24 fps's frame 2 (4000).
        {"frame 2 at 29.97 against frame 2 at 24", aaf("00:00:00:02", ntsc, 48000, 0), twentyFour,
         "00:00:00:02", -796},
        {"drop frame into the same drop frame", aaf("01:00:00;00", dropFrame, 48000, 0), dropFrame,
         "01:00:00;00", 0},
        {"an AAF's drop-frame count of 30 runs at 29.97",
         aaf("01:00:00;00", FrameRate::ofNominal(30, true), 48000, 0), dropFrame, "01:00:00;00", 0},
        // A session's 30 Drop numbers as 29.97 drop-frame does but runs at 30: 107892 frames are 3596.4 s.
        {"a session's 30 Drop runs at 30", aaf("01:00:00;00", dropFrame, 48000, 0), *FrameRate::of(30, true),
         "01:00:00;00", 172799828 - 172627200},
        {"the session's label read on its own clock", aaf("01:00:00;00", dropFrame, 48000, 0), dropFrame,
         "01:00:00:00", 0},
        {"the AAF's label read on its own clock", aaf("01:00:00:00", dropFrame, 48000, 0), dropFrame,
         "01:00:00;00", 0},
        {"an unreadable AAF start", aaf("one hour", twentyFour, 48000, 0), twentyFour, "01:00:00:00",
         std::nullopt},
        {"an unreadable session start", aaf("01:00:00:00", twentyFour, 48000, 0), twentyFour, "",
         std::nullopt},
        {"no AAF rate", aaf("01:00:00:00", std::nullopt, 48000, 0), twentyFour, "01:00:00:00", std::nullopt},
        {"no sample rate", aaf("01:00:00:00", twentyFour, 0, 0), twentyFour, "01:00:00:00", std::nullopt},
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
