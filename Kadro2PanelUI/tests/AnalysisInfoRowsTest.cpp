/*
 * Pins the exact text the analysis view gives for a session: label and value rows built from an
 * AAF payload or a Pro Tools summary, the same rows merged into a check result, and the status
 * summed up from one source or several pages. Strings are compared whole, so wording, row order
 * and the non-breaking hyphen all count. Some tests change one fixture step by step, so their
 * later expectations rest on earlier edits. Both status tests draw their verdicts from verdictOf.
 */
#include "Kadro2PanelUI/Views/Analysis/AnalysisInfoRows.h"
#include "Kadro2PanelUI/Views/Analysis/AnalysisStatus.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

// A rate with a fraction is padded to three places, so 59.94 reads "59.940", while a whole one has
// no decimal point. Zero counts as whole and gives "0", not an empty text.
TEST(AnalysisInfoRows, FrameRateTextIsWholeOrThreeDecimals) {
    struct Case {
        double fps;
        const char* text;
    };
    for (auto c : {Case{25, "25"}, Case{24, "24"}, Case{47.952, "47.952"}, Case{59.94, "59.940"},
                   Case{29.97, "29.970"}, Case{23.976, "23.976"}, Case{0, "0"}, Case{119.88, "119.880"}})
        EXPECT_EQ(AnalysisInfoRows::frameRateText(c.fps), c.text) << c.fps;
}

// The narrow label: no trailing zeros; a whole drop-frame count read at 1000/1001 of it and marked.
TEST(AnalysisInfoRows, ShortRateTextMarksDropFrame) {
    // With the drop flag, 30 becomes 30 * 1000 / 1001 = 29.97003 and is trimmed to "29.97". A rate
    // of 29.97 is already fractional and must not be scaled again, which would give about 29.94.
    // The unit goes between the number and the DF mark.
    const struct {
        double fps;
        bool drop;
        const char* unit;
        const char* text;
    } cases[] = {{25, false, "", "25"},           {23.976, false, "", "23.976"},    {29.97, false, "", "29.97"},
                 {29.97, true, "", "29.97 DF"},   {30, true, "", "29.97 DF"},       {30, false, " fps", "30 fps"},
                 {60, true, " fps", "59.94 fps DF"}, {59.94, false, " fps", "59.94 fps"}};
    for (const auto& c : cases)
        EXPECT_EQ(AnalysisInfoRows::shortRateText(c.fps, c.drop, c.unit), c.text) << c.fps << " " << c.drop;
}

using Row = AnalysisInfoRows::Row;
using Level = AnalysisStatus::Level;

TEST(AnalysisInfoRows, PayloadRowsInTheirOrderWhenPresent) {
    // Only the sample rate is set, so this also shows that unset fields leave no row behind, not
    // even an empty one.
    morvane::AAFSessionPayload bare;
    bare.info.sampleRate = 48000;
    EXPECT_EQ(AnalysisInfoRows::rows(bare), (std::vector<Row>{{"Sample rate", "48000 Hz"}}));

    auto full = bare;
    full.info.bitDepth = 24;
    full.info.timelineFPS = 29.97;
    full.info.timecodeStart = "01:00:00:00";
    full.info.durationTimecode = "00:10:00:00";
    // Each tier starts out empty and needs a value before its fields can be written through the
    // arrow.
    full.metadata.tier1 = morvane::AAFSessionPayload::Tier1{};
    full.metadata.tier1->kind = "Composition";
    full.metadata.tier1->mediaStatus = "Embedded";
    full.metadata.tier2 = morvane::AAFSessionPayload::Tier2{};
    full.metadata.tier2->sourceSoftware = "Editor";
    full.metadata.tier3 = morvane::AAFSessionPayload::Tier3{};
    full.metadata.tier3->versionFormat = "AAF 1.1";
    full.metadata.tier3->creationDate = "2024-05-01";
    full.summary = morvane::AAFSessionPayload::Summary{4, 12, std::nullopt};
    EXPECT_EQ(AnalysisInfoRows::rows(full),
              (std::vector<Row>{{"Sample rate", "48000 Hz"}, {"Bit depth", "24\u2011bit"}, {"Frame rate", "29.970 fps"},
                                {"Start TC", "01:00:00:00"}, {"Duration", "00:10:00:00"}, {"Type", "Composition"},
                                {"Media", "Embedded"}, {"Source", "Editor"}, {"Format", "AAF 1.1"},
                                {"Created", "2024-05-01"}, {"Audio tracks", "4"}, {"Clips", "12"}}));
    // Clips that join cross-faded or stitched pieces say how many of the AAF's clips they hold.
    full.summary->totalClipPieces = 12;
    // Twelve pieces in twelve clips means nothing was joined, so the note stays off; at twenty it
    // appears. Reading back() relies on Clips being the last row.
    EXPECT_EQ(AnalysisInfoRows::rows(full).back(), (Row{"Clips", "12"}));
    full.summary->totalClipPieces = 20;
    EXPECT_EQ(AnalysisInfoRows::rows(full).back(), (Row{"Clips", "12 (joined from 20 AAF clips)"}));
    // The version follows the software name after a space. Whitespace at the end is trimmed, but
    // the tab is inside the joined text by then and stays.
    full.metadata.tier2->sourceSoftwareVersion = "\t2.1 ";
    EXPECT_EQ(AnalysisInfoRows::rows(full)[7].value, "Editor \t2.1");
    // The duration is the composition's length, which the End TC adds to the start, when it is known.
    full.metadata.tier3->compositionLength = "00:10:00:01";
    // The composition length wins over info.durationTimecode, one frame shorter here, and the row
    // keeps its place at index 4.
    EXPECT_EQ(AnalysisInfoRows::rows(full)[4], (Row{"Duration", "00:10:00:01"}));
    full.metadata.tier3->compositionLength.reset();

    // Drop-frame timecode at a whole rate runs at 1000/1001 of it, and says so.
    for (const auto& [fps, text] : {std::pair{30.0, "29.970 fps drop-frame"}, std::pair{59.94, "59.940 fps drop-frame"}}) {
        // Works on a copy, so each pass starts from the same payload. 30 is whole and is scaled to
        // 29.970; 59.94 is not, so it keeps its value and only gains the mark. The drop flag comes
        // from timecodeRate, but its count of 30 does not replace the 59.94.
        auto drop = full;
        drop.info.timelineFPS = fps;
        drop.metadata.tier1->timecodeRate = morvane::AAFSessionPayload::Rate{30, true, "30 drop-frame"};
        EXPECT_EQ(AnalysisInfoRows::rows(drop)[2], (Row{"Frame rate", text}));
    }

    ProToolsSessionMapper::Summary summary{"Mix", 48000, std::nullopt, 3, 9};
    EXPECT_EQ(AnalysisInfoRows::rows(summary),
              (std::vector<Row>{{"Sample rate", "48000 Hz"}, {"Audio tracks", "3"}, {"Clips", "9"}}));
    // Once known, the bit depth takes index 1 and pushes the track and clip rows down.
    summary.bitDepth = 32;
    EXPECT_EQ(AnalysisInfoRows::rows(summary)[1], (Row{"Bit depth", "32\u2011bit"}));
}

// The check told in the rows' reading: the facts both tell take the rows' values (the verdicts stay the
// check's), the rows lead the file information, and the check's own other facts follow.
TEST(AnalysisInfoRows, TheCheckInTheRowsReading) {
    using morvane::CheckStatus;
    // The key doubles as the label, so in the merged list below a label such as session_name shows
    // an entry that came from the check, not from a row.
    const auto entry = [](const char* key, const char* value, CheckStatus status = CheckStatus::info) {
        return morvane::CheckEntry{key, key, value, status, false, std::nullopt, std::nullopt};
    };
    morvane::AAFCheckResult check;
    check.summary = {entry("frame_rate", "Unknown"), entry("media_handling", "Linked \u2014 5 files resolved", CheckStatus::pass),
                     entry("sample_rate", "48 kHz", CheckStatus::pass)};
    check.fileInfo = {entry("session_name", "Reel"), entry("composition_length", "00:00:20:13"),
                      entry("media_files", "27 referenced"), entry("video_tracks", "0 tracks")};
    // With no rows to tell, the check comes back unchanged.
    EXPECT_EQ(AnalysisInfoRows::inReadingOf(check, {}), check);

    const std::vector<Row> rows{{"Sample rate", "48000 Hz"}, {"Frame rate", "29.970 fps drop-frame"}, {"Duration", "00:00:20;12"}};
    const auto read = AnalysisInfoRows::inReadingOf(check, rows);
    EXPECT_EQ(read.summary[0].value, "29.970 fps drop-frame");
    EXPECT_EQ(read.summary[0].status, CheckStatus::info);
    // No row matches media handling, so the whole entry is kept as it was.
    EXPECT_EQ(read.summary[1], check.summary[1]);
    EXPECT_EQ(read.summary[2].value, "48000 Hz");
    EXPECT_EQ(read.summary[2].status, CheckStatus::pass);
    std::vector<std::pair<std::string, std::string>> told;
    for (const auto& e : read.fileInfo) told.emplace_back(e.label, e.value);
    // composition_length is gone because the Duration row tells that fact, with 20;12 in place of
    // 20:13. media_files is left out too, although no row carries it. The remaining entries keep
    // their order.
    EXPECT_EQ(told, (std::vector<std::pair<std::string, std::string>>{{"Sample rate", "48000 Hz"},
                                                                      {"Frame rate", "29.970 fps drop-frame"},
                                                                      {"Duration", "00:00:20;12"},
                                                                      {"session_name", "Reel"},
                                                                      {"video_tracks", "0 tracks"}}));
}

// Builds a verdict from a check with a single summary entry, so the given status alone decides it.
AAFCheckVerdict verdictOf(morvane::CheckStatus status) {
    morvane::AAFCheckResult result;
    morvane::CheckEntry entry;
    entry.key = "k";
    entry.status = status;
    result.summary = {entry};
    return AAFCheckVerdict(result);
}

TEST(AnalysisStatus, OneSource) {
    struct Case {
        bool failed, hasInfo;
        std::optional<AAFCheckVerdict> verdict;
        AnalysisStatus status;
    };
    // A failed read outranks even a failing verdict: the first case says "Cannot import", not
    // "Critical issues". Without a verdict, having the info is enough to be ready.
    const Case cases[] = {
        {true, true, verdictOf(morvane::CheckStatus::fail), {Level::error, "Cannot import"}},
        {false, false, std::nullopt, {Level::loading, "Reading session"}},
        {false, true, std::nullopt, {Level::ok, "Ready to import"}},
        {false, true, verdictOf(morvane::CheckStatus::pass), {Level::ok, "Ready to import"}},
        {false, true, verdictOf(morvane::CheckStatus::warn), {Level::warning, "Needs review"}},
        {false, true, verdictOf(morvane::CheckStatus::fail), {Level::error, "Critical issues"}},
    };
    for (const auto& c : cases) EXPECT_EQ(AnalysisStatus::of(c.failed, c.hasInfo, c.verdict), c.status) << c.status.label;
    // Organising an open session imports nothing, and says so.
    EXPECT_EQ(cases[2].status.organizing(), (AnalysisStatus{Level::ok, "Ready to organize"}));
    // These indexes follow the order of the table above, so a case inserted there shifts them. The
    // warning label does not mention importing and passes through unchanged.
    EXPECT_EQ(cases[0].status.organizing(), (AnalysisStatus{Level::error, "Cannot organize"}));
    EXPECT_EQ(cases[4].status.organizing(), cases[4].status);
}

TEST(AnalysisStatus, Pages) {
    using Page = AnalysisStatus::Page;
    // An unreadable page differs from an unchecked one only in its flag: its check is over, yet it
    // gave no verdict.
    const Page unchecked{false, std::nullopt}, unreadable{true, std::nullopt};
    const Page pass{true, verdictOf(morvane::CheckStatus::pass)}, warn{true, verdictOf(morvane::CheckStatus::warn)};
    const Page fail{true, verdictOf(morvane::CheckStatus::fail)};
    struct Case {
        bool failed;
        std::vector<Page> pages;
        bool finished;
        AnalysisStatus status;
    };
    // The worst verdict shows at once, even while other pages are unchecked. Ready is stricter:
    // the run must be finished and no page left unchecked, so two passes in an unfinished run
    // still read "Analyzing". An unreadable page does not hold it back.
    const Case cases[] = {
        {true, {pass}, true, {Level::error, "Cannot import"}},
        {false, {unchecked, warn, fail}, false, {Level::error, "Critical issues"}},
        {false, {unchecked, warn}, false, {Level::warning, "Needs review"}},
        {false, {pass, unchecked}, true, {Level::loading, "Analyzing"}},
        {false, {pass, unreadable}, true, {Level::ok, "Ready to import"}},
        {false, {pass, pass}, false, {Level::loading, "Analyzing"}},
    };
    for (const auto& c : cases) EXPECT_EQ(AnalysisStatus::of(c.failed, c.pages, c.finished), c.status) << c.status.label;
}

} // namespace
} // namespace kadro
