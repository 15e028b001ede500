// The check report model: cards, issues, rows and columns, the stamp and the suggested file name.
#include "Kadro2PanelUI/Core/AAF/Report/AAFCheckReport.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using morvane::AAFCheckResult;
using morvane::CheckEntry;
using morvane::CheckStatus;
using Tone = AAFCheckReport::Tone;

// Keys come from the prefix and the position, so two passes give "s0" and "s1". Issue order can
// then be checked by key alone, and a second prefix keeps another list's keys apart. Label and
// value stay at their defaults.
std::vector<CheckEntry> reportRows(std::initializer_list<CheckStatus> statuses, const char* prefix = "s") {
    std::vector<CheckEntry> out;
    for (auto s : statuses) {
        CheckEntry e;
        // The size is read before the push, so numbering starts at 0.
        e.key = prefix + std::to_string(out.size());
        e.status = s;
        out.push_back(e);
    }
    return out;
}

// 2024-03-05 23:30:15 UTC.
const auto date = std::chrono::system_clock::time_point(std::chrono::seconds(1709681415));

// The zone is fixed to UTC, so the expected stamps do not depend on the machine's zone. The
// default 12.04 seconds is there to be rounded to "12.0 s".
AAFCheckReport reportOf(AAFCheckResult result, std::string name = "Reel 1.aaf", double seconds = 12.04) {
    return AAFCheckReport(result, std::move(name), seconds, date, QTimeZone::utc());
}

TEST(AAFCheckReport, CardsAndIssues) {
    AAFCheckResult clean;
    // An info row counts as a passed check too, hence 2 in the card's text.
    clean.summary = reportRows({CheckStatus::pass, CheckStatus::info});
    clean.fileInfo = reportRows({CheckStatus::fail}, "f"); // never counts
    const auto passed = reportOf(clean);
    EXPECT_EQ(passed.cards, (std::vector<AAFCheckReport::Card>{{Tone::pass, "Ready to import", "All 2 critical checks passed."}}));
    EXPECT_TRUE(passed.issues.empty());

    AAFCheckResult mixed;
    // Two failures (s1, a0) and three warnings (s0, s2, a1) over both lists give the counts on the
    // two cards.
    mixed.summary = reportRows({CheckStatus::warn, CheckStatus::fail, CheckStatus::warn});
    mixed.advisory = reportRows({CheckStatus::fail, CheckStatus::warn}, "a");
    const auto both = reportOf(mixed);
    EXPECT_EQ(both.cards, (std::vector<AAFCheckReport::Card>{
                              {Tone::fail, "2 critical issues found", "May block clean import."},
                              {Tone::review, "3 items need review", "Importable, but review recommended."}}));
    std::vector<std::string> keys;
    for (const auto& e : both.issues) keys.push_back(e.key);
    // Failures come before warnings, and within each group the summary's rows come before the
    // advisory ones in their given order.
    EXPECT_EQ(keys, (std::vector<std::string>{"s1", "a0", "s0", "s2", "a1"}));

    AAFCheckResult oneEach;
    oneEach.summary = reportRows({CheckStatus::warn});
    // With warnings alone there is a single card, in the singular, and no card for passed checks.
    EXPECT_EQ(reportOf(oneEach).cards,
              (std::vector<AAFCheckReport::Card>{{Tone::review, "1 item needs review", "Importable, but review recommended."}}));
    oneEach.summary = reportRows({CheckStatus::fail});
    EXPECT_EQ(reportOf(oneEach).cards[0].headline, "1 critical issue found");
}

TEST(AAFCheckReport, RowsAndColumns) {
    AAFCheckResult result;
    // Five summary rows are laid out in pairs, as 2, 2 and 1.
    result.summary = reportRows({CheckStatus::pass, CheckStatus::pass, CheckStatus::pass, CheckStatus::pass, CheckStatus::pass});
    // Five facts split into 3 and 2, so the left column takes the odd one.
    result.fileInfo = reportRows({CheckStatus::info, CheckStatus::info, CheckStatus::info, CheckStatus::info, CheckStatus::info}, "f");
    const auto report = reportOf(result);
    const auto summary = report.summaryRows();
    ASSERT_EQ(summary.size(), 3u);
    EXPECT_EQ(summary[0].size(), 2u);
    EXPECT_EQ(summary[2].size(), 1u);
    EXPECT_EQ(report.fileInfoColumns().left.size(), 3u);
    EXPECT_EQ(report.fileInfoColumns().right.size(), 2u);
    // One fact is left, which goes to the left column, and no summary rows at all must give no
    // pairs rather than an empty one.
    result.fileInfo.resize(1);
    result.summary.clear();
    const auto single = reportOf(result);
    EXPECT_TRUE(single.summaryRows().empty());
    EXPECT_EQ(single.fileInfoColumns().left.size(), 1u);
    EXPECT_TRUE(single.fileInfoColumns().right.empty());
}

TEST(AAFCheckReport, StampNameAndAnalysedLine) {
    const auto report = reportOf({});
    EXPECT_EQ(report.stamp, "2024-03-05 23:30:15");
    EXPECT_EQ(report.analysedLine, "Analysed in 12.0 s");
    // The extension goes, the space becomes an underscore and the stamp loses its separators.
    EXPECT_EQ(report.suggestedName, "aaf-report-Reel_1-20240305-233015.pdf");
    EXPECT_EQ(report.fileName, "Reel 1.aaf");
    // The given zone, not the machine's: an hour east of UTC is already the next day.
    const AAFCheckReport east({}, "a.aaf", 0.05, date, QTimeZone(3600));
    EXPECT_EQ(east.stamp, "2024-03-06 00:30:15");
    EXPECT_EQ(east.suggestedName, "aaf-report-a-20240306-003015.pdf");
    // 0.05 s still rounds up to a tenth, while 0.02 s would show as zero and gets the "under"
    // wording.
    EXPECT_EQ(east.analysedLine, "Analysed in 0.1 s");
    EXPECT_EQ(AAFCheckReport({}, "a.aaf", 0.02, date, QTimeZone(0)).analysedLine, "Analysed in under 0.1 s");

    struct Case {
        const char* name;
        const char* safe;
    };
    // A run of unsafe characters becomes one underscore, so space, dash, space gives a single "_".
    // The last extension alone is dropped, which keeps the dot in "a.b", and a name that is
    // nothing but an extension leaves the bare prefix.
    for (auto c : {Case{"Reel 1 \u2013 Final.aaf", "aaf-report-Reel_1_Final"}, Case{"noext", "aaf-report-noext"},
                   Case{"a.b.aaf", "aaf-report-a.b"}, Case{".aaf", "aaf-report-"}, Case{" ;!.aaf", "aaf-report-_"}})
        EXPECT_EQ(AAFCheckReport::safeFileName(c.name), c.safe) << c.name;
}

} // namespace
} // namespace kadro
