/*
 * Pins down how AAFCheckBuilder turns a snapshot into lists of check entries and how buildOverall
 * reduces the critical ones to a verdict. Apart from the test of hand-made lists, each test begins
 * with the same passing snapshot, changes a few fields, rebuilds a list and looks entries up by
 * key. A list reflects the snapshot at the time of the call, so it has to be rebuilt after a field
 * changes.
 */
#include "Morvane/Checks/AAFCheckBuilder.h"

#include <gtest/gtest.h>

using namespace morvane;

namespace {

// The fields left unset matter too: without video tracks the edit-rate check still passes, and
// without a start timecode the advisory list stays at four entries.
AAFSnapshot passingSnapshot() {
    AAFSnapshot s;
    s.sessionSampleRate = 48000;
    s.bitDepths = {24};
    s.videoRateFPS = 25;
    s.mediaHandlingValue = "Embedded";
    s.mediaHandlingStatus = morvane::CheckStatus::pass;
    return s;
}

// The result refers into the list passed in, so for a temporary list it is valid only until the
// end of the full expression. Callers read a member at once or copy the entry. A missing key
// throws, which fails the test and names the key.
const morvane::CheckEntry& entry(const std::vector<morvane::CheckEntry>& list, const std::string& key) {
    for (const auto& e : list)
        if (e.key == key) return e;
    throw std::runtime_error("no entry " + key);
}

} // namespace

TEST(CheckBuilder, PassingSnapshotIsReady) {
    const auto s = passingSnapshot();
    const auto summary = AAFCheckBuilder::buildSummary(s);
    ASSERT_EQ(summary.size(), 6u);
    for (const auto& e : summary) {
        EXPECT_EQ(e.status, morvane::CheckStatus::pass) << e.key;
        EXPECT_TRUE(e.isCritical) << e.key;
    }
    EXPECT_EQ(entry(summary, "edit_rate_vs_picture").value, "No sidecar present");
    EXPECT_EQ(entry(summary, "frame_rate").value, "25.0 non-drop");
    const auto overall = AAFCheckBuilder::buildOverall(summary, 1.5);
    EXPECT_EQ(overall, (morvane::OverallResult{
                           morvane::OverallStatus::ready, "Ready to import",
                           "All 6 critical checks passed. Safe to import or share. Use Advisory to "
                           "review optional flags.",
                           1.5, 6, 6, 0, 0}));
}

TEST(CheckBuilder, FrameRates) {
    struct Case {
        std::optional<double> rate;
        bool drop;
        std::string value;
        morvane::CheckStatus status;
        std::optional<std::string> action;
    };
    const std::string confirm = "Confirm frame rate with mixer";
    // A missing rate and a rate of 0 both count as unknown, which is info and asks for no action.
    // The text keeps up to three decimals and at least one: 30000 / 1001 = 29.97003 shows as
    // 29.97, and 24 as 24.0. Being near a standard rate is not enough, as 24.05 warns. Drop-frame
    // passes at 29.97, while 30 drop-frame gets an action text of its own.
    const Case cases[] = {
        {std::nullopt, false, "Unknown", morvane::CheckStatus::info, std::nullopt},
        {0.0, false, "Unknown", morvane::CheckStatus::info, std::nullopt},
        {29.97, true, "29.97 drop-frame", morvane::CheckStatus::pass, std::nullopt},
        {30000.0 / 1001, false, "29.97 non-drop", morvane::CheckStatus::pass, std::nullopt},
        {23.98, false, "23.98 non-drop", morvane::CheckStatus::pass, std::nullopt},
        {23.976024, false, "23.976 non-drop", morvane::CheckStatus::pass, std::nullopt},
        {24, false, "24.0 non-drop", morvane::CheckStatus::pass, std::nullopt},
        {24.05, false, "24.05 non-drop", morvane::CheckStatus::warn, confirm},
        {30, true, "30.0 drop-frame", morvane::CheckStatus::warn, "Confirm 30 drop-frame with mixer"},
        {30, false, "30.0 non-drop", morvane::CheckStatus::warn, confirm},
        {59.94, true, "59.94 drop-frame", morvane::CheckStatus::warn, confirm},
        {50, false, "50.0 non-drop", morvane::CheckStatus::warn, confirm},
    };
    for (const auto& c : cases) {
        auto s = passingSnapshot();
        s.videoRateFPS = c.rate;
        s.timecodeDrop = c.drop;
        // Copied rather than bound by reference, because the summary is a temporary that ends with
        // this statement.
        const auto e = entry(AAFCheckBuilder::buildSummary(s), "frame_rate");
        EXPECT_EQ(e.value, c.value);
        EXPECT_EQ(e.status, c.status) << c.value;
        EXPECT_EQ(e.action, c.action) << c.value;
    }
}

TEST(CheckBuilder, WarningsAndFailuresDecideTheVerdict) {
    auto s = passingSnapshot();
    s.bitDepths = {32};
    auto summary = AAFCheckBuilder::buildSummary(s);
    EXPECT_EQ(entry(summary, "bit_depth").value, "32-bit (float)");
    auto overall = AAFCheckBuilder::buildOverall(summary, 0);
    EXPECT_EQ(overall.status, morvane::OverallStatus::warning);
    EXPECT_EQ(overall.label, "Review before importing \u2014 1 warning(s)");
    EXPECT_EQ(overall.summaryText,
              "1 of 6 critical checks need review. Confirm with mixer before importing.");

    // The snapshot carries on from the step above. Sample rate and bit depth now both warn, so 4
    // of the 6 critical checks still pass.
    s.sessionSampleRate = 44100;
    s.bitDepths = {16};
    summary = AAFCheckBuilder::buildSummary(s);
    EXPECT_EQ(entry(summary, "sample_rate").value, "44100 Hz");
    EXPECT_EQ(entry(summary, "sample_rate").action, "Confirm sample rate with mixer");
    EXPECT_EQ(entry(summary, "bit_depth").value, "16-bit");
    overall = AAFCheckBuilder::buildOverall(summary, 0);
    EXPECT_EQ(overall.label, "Review before importing \u2014 2 warning(s)");
    EXPECT_EQ(overall.criticalPassed, 4);

    // One failure outranks the two warnings still in place, and the summary text then counts only
    // the failure: 1 of 6, not 3.
    s.mediaHandlingValue = "All 2 linked files missing";
    s.mediaHandlingStatus = morvane::CheckStatus::fail;
    s.mediaHandlingAction = "Relink";
    summary = AAFCheckBuilder::buildSummary(s);
    EXPECT_EQ(entry(summary, "media_handling").action, "Relink");
    overall = AAFCheckBuilder::buildOverall(summary, 0);
    EXPECT_EQ(overall.status, morvane::OverallStatus::fail);
    EXPECT_EQ(overall.label, "Issues found \u2014 do not import");
    EXPECT_EQ(overall.summaryText, "1 of 6 critical checks failed. Resolve before importing.");

    // With no bit depth known the check is info, not a warning.
    s.bitDepths.clear();
    EXPECT_EQ(entry(AAFCheckBuilder::buildSummary(s), "bit_depth").status, morvane::CheckStatus::info);
}

TEST(CheckBuilder, OverallIgnoresNonCriticalEntriesAndEmptyListIsReady) {
    // With nothing critical to fail, the verdict is ready with a count of 0.
    const auto empty = AAFCheckBuilder::buildOverall({}, 0);
    EXPECT_EQ(empty.status, morvane::OverallStatus::ready);
    EXPECT_EQ(
        empty.summaryText,
        "All 0 critical checks passed. Safe to import or share. Use Advisory to review optional flags.");
    // The single entry has failed but is not critical, so it enters neither the verdict nor the
    // total.
    const auto ignored =
        AAFCheckBuilder::buildOverall({{"x", "X", "v", morvane::CheckStatus::fail, false, {}, {}}}, 0);
    EXPECT_EQ(ignored.status, morvane::OverallStatus::ready);
    EXPECT_EQ(ignored.criticalTotal, 0);
}

TEST(CheckBuilder, EditRateAndFileInfo) {
    auto s = passingSnapshot();
    s.videoTrackCount = 1;
    // A video track without clips is reported as unreadable, which differs from having no video
    // track at all; once clips exist, the picture rate is compared.
    EXPECT_EQ(entry(AAFCheckBuilder::buildSummary(s), "edit_rate_vs_picture").value, "Sidecar unreadable");
    s.videoClipCount = 2;
    EXPECT_EQ(entry(AAFCheckBuilder::buildSummary(s), "edit_rate_vs_picture").value, "Match (25.0 non-drop)");

    s.audioTrackCount = 1;
    s.audioClipCount = 1;
    s.referencedMediaCount = 3;
    s.sessionName = "";
    // This list is taken before the piece and embedded media counts are set, so later lookups in
    // it still show the earlier state.
    auto info = AAFCheckBuilder::buildFileInfo(s);
    ASSERT_EQ(info.size(), 8u);
    EXPECT_EQ(entry(info, "session_name").value, "") << "a present empty name is shown as is";
    EXPECT_EQ(entry(info, "source_software").value, "Unknown");
    EXPECT_EQ(entry(info, "audio_tracks").value, "1 (1 clip)");
    auto noVideo = s;
    noVideo.videoTrackCount = noVideo.videoClipCount = 0;
    EXPECT_EQ(entry(AAFCheckBuilder::buildFileInfo(noVideo), "video_tracks").value, "None") << "not 0 (0 clips)";
    // The joined note appears when the piece count exceeds the clip count, here 3 against 1.
    s.audioClipPieceCount = 3; // one clip joined from three of the AAF's
    EXPECT_EQ(entry(AAFCheckBuilder::buildFileInfo(s), "audio_tracks").value,
              "1 (1 clip, joined from 3 AAF clips)");
    EXPECT_EQ(entry(info, "media_files").value, "3 referenced");
    EXPECT_EQ(entry(info, "aaf_version").value, "AAF");
    // The count of 2 embedded files takes precedence over the 3 referenced ones, which are still
    // set.
    s.mediaFilesCount = 2;
    EXPECT_EQ(entry(AAFCheckBuilder::buildFileInfo(s), "media_files").value, "2 embedded");
}

TEST(CheckBuilder, StartTimecodeAtZeroAdvisory) {
    auto s = passingSnapshot();
    EXPECT_EQ(AAFCheckBuilder::buildAdvisory(s).size(), 4u);
    EXPECT_EQ(entry(AAFCheckBuilder::buildAdvisory(s), "handle_length").status, morvane::CheckStatus::pass);
    // A start one frame past zero adds no entry, just like an unset start; only a start of exactly
    // 0 brings in the fifth.
    s.timecodeStartFrames = 1;
    s.timecodeFPS = 25;
    EXPECT_EQ(AAFCheckBuilder::buildAdvisory(s).size(), 4u);
    s.timecodeStartFrames = 0;
    // Any handle text given here turns the entry from pass to info.
    s.advisoryHandleLength = "Head \u2265 2.0s \u00B7 Tail \u2265 \u2014";
    const auto advisory = AAFCheckBuilder::buildAdvisory(s);
    ASSERT_EQ(advisory.size(), 5u);
    EXPECT_EQ(advisory[4].key, "start_tc_zero");
    EXPECT_EQ(advisory[4].status, morvane::CheckStatus::warn);
    EXPECT_EQ(entry(advisory, "handle_length").status, morvane::CheckStatus::info);

    s.advisoryTimeWarps = "2 effect(s): Audio Warp, Motion Control";
    const auto warped = AAFCheckBuilder::buildAdvisory(s);
    EXPECT_EQ(entry(warped, "time_warp").value, s.advisoryTimeWarps);
    EXPECT_EQ(entry(warped, "time_warp").status, morvane::CheckStatus::warn);
    // The zero-start entry stays last even when another advisory warns, so its position does not
    // depend on status.
    EXPECT_EQ(warped.back().key, "start_tc_zero");
}
