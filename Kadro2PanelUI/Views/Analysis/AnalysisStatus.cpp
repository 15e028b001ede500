/*
 * Condenses the outcome of an analysis into a severity and a short label. Both `of` overloads
 * return at the first rule that matches, so the order of their tests is the order of precedence;
 * organizing() then rewords a finished result for an open session.
 */
#include "Kadro2PanelUI/Views/Analysis/AnalysisStatus.h"

#include <algorithm>

namespace kadro {
namespace {

using StatusLight = AAFCheckVerdict::Light;
using StatusLevel = AnalysisStatus::Level;

// organizing() recognises a status by comparing level and label with these constants, so the
// factories must keep returning them unchanged.
const AnalysisStatus statusCannotImport{StatusLevel::error, "Cannot import"};
const AnalysisStatus statusCriticalIssues{StatusLevel::error, "Critical issues"};
const AnalysisStatus statusNeedsReview{StatusLevel::warning, "Needs review"};
const AnalysisStatus statusReadyToImport{StatusLevel::ok, "Ready to import"};

} // namespace

AnalysisStatus AnalysisStatus::organizing() const {
    if (*this == statusReadyToImport) return {level, "Ready to organize"};
    if (*this == statusCannotImport) return {level, "Cannot organize"};
    return *this;
}

AnalysisStatus AnalysisStatus::of(bool isFailed, bool hasInfo, const std::optional<AAFCheckVerdict>& verdict) {
    if (isFailed) return statusCannotImport;
    if (!hasInfo) return {StatusLevel::loading, "Reading session"};
    if (verdict && verdict->light == StatusLight::warn) return statusNeedsReview;
    if (verdict && verdict->light == StatusLight::fail) return statusCriticalIssues;
    return statusReadyToImport;
}

AnalysisStatus AnalysisStatus::of(bool isFailed, const std::vector<Page>& pages, bool isFinished) {
    if (isFailed) return statusCannotImport;
    const auto lit = [&pages](StatusLight light) {
        return std::any_of(pages.begin(), pages.end(),
                           [light](const Page& p) { return p.verdict && p.verdict->light == light; });
    };
    // One failing page decides at once, even while others are still being checked: {warn, fail,
    // unchecked} gives "Critical issues".
    if (lit(StatusLight::fail)) return statusCriticalIssues;
    if (lit(StatusLight::warn)) return statusNeedsReview;
    // An empty list passes all_of, so isFinished alone then decides.
    const bool allChecked = std::all_of(pages.begin(), pages.end(), [](const Page& p) { return p.isCheckDone; });
    if (isFinished && allChecked) return statusReadyToImport;
    return {StatusLevel::loading, "Analyzing"};
}

} // namespace kadro
