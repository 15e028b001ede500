/*
 * Prepares the texts and lists of a printed check in the constructor, so that laying out the pages
 * needs no further decisions about wording. A verdict built from the same result supplies the
 * issues and the counts behind the cards. The layout helpers only cut the stored lists into rows
 * and columns.
 */
#include "Kadro2PanelUI/Core/AAF/Report/AAFCheckReport.h"

#include "Kadro2PanelUI/Core/AAF/AAFCheckVerdict.h"

#include <QDateTime>

#include <fmt/format.h>

#include <regex>

namespace kadro {

std::string AAFCheckReport::format(std::chrono::system_clock::time_point date, const char* pattern,
                                   const QTimeZone& zone) {
    // Cut to whole milliseconds; the patterns used here stop at seconds, so nothing visible is
    // lost.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(date.time_since_epoch()).count();
    // A format string of QDateTime always writes the C locale's digits.
    return QDateTime::fromMSecsSinceEpoch(ms, zone).toString(QString::fromLatin1(pattern)).toStdString();
}

std::string AAFCheckReport::safeFileName(const std::string& of) {
    // Only the last extension goes, so "Reel 1.2 (final).aaf" becomes
    // "aaf-report-Reel_1.2_final_". A name without a dot is used whole.
    const auto dot = of.rfind('.');
    const auto stem = dot == std::string::npos ? of : of.substr(0, dot);
    static const std::regex outside("[^A-Za-z0-9._-]+");
    return "aaf-report-" + std::regex_replace(stem, outside, "_");
}

AAFCheckReport::AAFCheckReport(const morvane::AAFCheckResult& result, std::string fileName_, double checkSeconds,
                               std::chrono::system_clock::time_point date, const QTimeZone& timeZone)
    : fileName(std::move(fileName_)) {
    // From here on the name must be read from the member, since the parameter has been moved from.
    // The folder is not set here and stays empty until the caller fills it.
    const AAFCheckVerdict verdict(result);
    stamp = format(date, "yyyy-MM-dd HH:mm:ss", timeZone);
    // A check shorter than a tenth of a second is not "0.0 s".
    analysedLine = checkSeconds < 0.05 ? std::string("Analysed in under 0.1 s")
                                       : fmt::format("Analysed in {:.1f} s", checkSeconds);
    issues = verdict.issues();
    summary = result.summary;
    fileInfo = result.fileInfo;
    suggestedName = safeFileName(fileName) + "-" + format(date, "yyyyMMdd-HHmmss", timeZone) + ".pdf";
    // Failures and warnings get a card each, failures first, so both can appear. The pass card
    // appears only when there are neither, which means there is at least one card.
    const auto fails = verdict.failItems.size();
    const auto warns = verdict.warnItems.size();
    if (fails)
        cards.push_back({Tone::fail, fails == 1 ? "1 critical issue found" : std::to_string(fails) + " critical issues found",
                         "May block clean import."});
    if (warns)
        cards.push_back({Tone::review, warns == 1 ? "1 item needs review" : std::to_string(warns) + " items need review",
                         "Importable, but review recommended."});
    if (!fails && !warns)
        cards.push_back({Tone::pass, "Ready to import",
                         "All " + std::to_string(summary.size()) + " critical checks passed."});
}

std::vector<std::vector<morvane::CheckEntry>> AAFCheckReport::summaryRows() const {
    std::vector<std::vector<morvane::CheckEntry>> rows;
    // Five entries give rows of two, two and one; the minimum keeps the last row inside the list.
    // An empty summary gives no rows.
    for (std::size_t i = 0; i < summary.size(); i += 2)
        rows.emplace_back(summary.begin() + i, summary.begin() + std::min(i + 2, summary.size()));
    return rows;
}

AAFCheckReport::Columns AAFCheckReport::fileInfoColumns() const {
    // Five entries split into three and two, and a single one goes left. The left column is
    // therefore empty only when both are, which the report's table relies on.
    const auto half = (fileInfo.size() + 1) / 2;
    return {{fileInfo.begin(), fileInfo.begin() + half}, {fileInfo.begin() + half, fileInfo.end()}};
}

std::filesystem::path AAFCheckReport::suggestedPath() const {
    return folder / suggestedName;
}

} // namespace kadro
