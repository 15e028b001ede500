#pragma once
// What the analysis dialog shows of one analysis, derived anew on every change: header, pager or
// facts and issues, message lines, the footer's buttons, and the key that the layout animation
// follows. Also the pager's and the panels' small rules.
#include "Kadro2PanelUI/Views/Analysis/SessionAnalysis.h"

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kadro {

struct AnalysisDialogModel {
    using Rows = std::vector<AnalysisInfoRows::Row>;

    // Pages, issues, skipped files, failed, running, check present, rate and extraction lines (1 and 2; -1
    // pages without a page list).
    std::array<int, 7> layoutKey{};
    std::string subject;
    AnalysisStatus status;
    std::optional<std::vector<SessionAnalysisPage>> pages; // present and not empty: the pager
    std::optional<Rows> infoRows;
    // The session panel: its rows, or placeholders while they are read; none once a read failed without them.
    bool showsInfoPanel = true;
    std::optional<AAFCheckVerdict> issues; // a verdict with at least one issue
    std::optional<std::string> noticeLine; // what the run waits for, under the step card
    std::optional<std::string> skippedLine;
    std::optional<std::string> rateLine; // the session's clock against the AAF's; the status asks for review
    std::optional<std::string> extractionLine; // clips left without audio; the status asks for review
    std::optional<std::string> failureLine; // the failure, or that the AAF holds nothing to import
    bool showsStop = false;
    bool showsReport = false;
    std::string mainTitle;
    bool mainEnabled = false;

    static AnalysisDialogModel of(const SessionAnalysis& analysis, bool canStop, bool hasRenderer);

    // The session panel's columns: the first (n + 1) / 2 rows on the left.
    static std::pair<Rows, Rows> columns(const Rows& rows);
    // The stored page index held inside 0 ... count - 1.
    static int clampedIndex(int index, int count);
    // "2 / 5".
    static std::string positionText(int clamped, int count);
    // "1 critical", "3 review": the issue panel's chips, absent for no items.
    static std::optional<std::string> criticalChip(const AAFCheckVerdict& verdict);
    static std::optional<std::string> reviewChip(const AAFCheckVerdict& verdict);
    // More than three issues scroll in a list 132 points high.
    static bool issuesScroll(const AAFCheckVerdict& verdict) { return verdict.issues().size() > 3; }
    // The body (pager, or facts and issues) is cut to this height at least before it scrolls.
    static constexpr int minimumBodyHeight = 120;
    // The body's height in a dialog that must fit `room`: all of it when the dialog fits, else what the
    // room leaves beside the header, step card, lines and footer, and never under the minimum (the
    // dialog's holder scrolls the rest). `dialog` is the dialog's height with the whole body.
    static int fittedBodyHeight(int body, int dialog, std::optional<int> room);
    // A value the issue row shows: not empty and not the dash alone.
    static bool showsIssueValue(const std::string& value) { return !value.empty() && value != "\u2014"; }
};

} // namespace kadro
