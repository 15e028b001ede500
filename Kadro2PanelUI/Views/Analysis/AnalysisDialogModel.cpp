/*
 * Turns one SessionAnalysis into the plain values the dialog shows, and holds the small rules for
 * columns, page index and body height. The verdict and the two notice lines are worked out first,
 * because the layout key, the status and the issue panel all rest on them. All functions are
 * static and keep nothing between calls.
 */
#include "Kadro2PanelUI/Views/Analysis/AnalysisDialogModel.h"

#include "KadroShared/Models/Project/Project.h"

#include <algorithm>

namespace kadro {

AnalysisDialogModel AnalysisDialogModel::of(const SessionAnalysis& a, bool canStop, bool hasRenderer) {
    AnalysisDialogModel m;
    const auto verdict = a.verdict();
    const auto issueCount = verdict ? int(verdict->failItems.size() + verdict->warnItems.size()) : 0;
    // Both lines stay empty after a failure. They must be set before the layout key and the
    // status, which read them.
    if (!a.isFailed()) m.rateLine = a.rateNotice();
    if (!a.isFailed()) m.extractionLine = a.extraction().notice();
    // The last slot tells the two lines apart: rate alone gives 1, extraction alone 2, both 3, so
    // swapping one line for the other still changes the key.
    m.layoutKey = {a.pages() ? int(a.pages()->size()) : -1,
                   issueCount,
                   int(a.skippedFiles().size()),
                   a.isFailed() ? 1 : 0,
                   a.isRunning() ? 1 : 0,
                   a.check() ? 1 : 0,
                   (m.rateLine ? 1 : 0) + (m.extractionLine ? 2 : 0)};
    m.subject = a.title().value_or(a.placeholderTitle());
    m.status = a.status();
    // Only an ok status is replaced; any other level keeps its own text.
    if ((m.rateLine || m.extractionLine) && m.status.level == AnalysisStatus::Level::ok)
        m.status = {AnalysisStatus::Level::warning, "Needs review"};
    if (a.pages() && !a.pages()->empty()) m.pages = a.pages();
    m.infoRows = a.infoRows();
    m.showsInfoPanel = m.infoRows || !a.isFailed();
    if (issueCount > 0) m.issues = verdict;
    m.noticeLine = a.otherJobNotice();
    if (!a.skippedFiles().empty()) {
        std::string names;
        for (const auto& name : a.skippedFiles()) names += (names.empty() ? "" : ", ") + name;
        m.skippedLine = "Skipped " + std::to_string(a.skippedFiles().size()) + ": " + names;
    }
    if (a.isFailed()) m.failureLine = a.phase().message;
    // Comes second on purpose: when both conditions hold, this text replaces the phase's message.
    if (a.holdsNothingToImport()) m.failureLine = Project::nothingToImportText;
    m.showsStop = canStop && a.isRunning();
    m.showsReport = hasRenderer && a.aafURL() && a.check();
    m.mainTitle = a.isFailed() ? "Close" : "Continue to app";
    m.mainEnabled = a.canContinue();
    return m;
}

std::pair<AnalysisDialogModel::Rows, AnalysisDialogModel::Rows> AnalysisDialogModel::columns(const Rows& rows) {
    // Rounds up, so five rows split into three and two, and no rows give two empty columns.
    const auto half = (rows.size() + 1) / 2;
    return {Rows(rows.begin(), rows.begin() + half), Rows(rows.begin() + half, rows.end())};
}

// The inner max keeps the upper bound at 0 for an empty list, as std::clamp needs low <= high.
// Index 4 of 3 pages becomes 2.
int AnalysisDialogModel::clampedIndex(int index, int count) { return std::clamp(index, 0, std::max(count - 1, 0)); }

std::string AnalysisDialogModel::positionText(int clamped, int count) {
    return std::to_string(clamped + 1) + " / " + std::to_string(count);
}

// With body 400, dialog 700 and room 500, the excess of 200 leaves a body of 200. With room 350
// only 50 would be left, so 120 is returned. A body already shorter than the minimum keeps its own
// height and is never stretched.
int AnalysisDialogModel::fittedBodyHeight(int body, int dialog, std::optional<int> room) {
    if (!room || dialog <= *room) return body;
    return std::max(std::min(body, minimumBodyHeight), body - (dialog - *room));
}

std::optional<std::string> AnalysisDialogModel::criticalChip(const AAFCheckVerdict& verdict) {
    if (verdict.failItems.empty()) return std::nullopt;
    return std::to_string(verdict.failItems.size()) + " critical";
}

std::optional<std::string> AnalysisDialogModel::reviewChip(const AAFCheckVerdict& verdict) {
    if (verdict.warnItems.empty()) return std::nullopt;
    return std::to_string(verdict.warnItems.size()) + " review";
}

} // namespace kadro
