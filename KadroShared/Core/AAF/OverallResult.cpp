/*
 * Maps an OverallResult to keyed fields and back. The keys are spelled out apart from the member
 * names, as in summary_text for summaryText, so renaming a member leaves the encoded form alone,
 * while a changed key must be changed in both functions.
 */
#include "KadroShared/Core/AAF/OverallResult.h"

namespace kadro {

void encodeFields(kadro::KeyedEncoder& e, const OverallResult& r) {
    e("status", r.status);
    e("label", r.label);
    e("summary_text", r.summaryText);
    e("analysed_seconds", r.analysedSeconds);
    e("critical_total", r.criticalTotal);
    e("critical_passed", r.criticalPassed);
    e("critical_warned", r.criticalWarned);
    e("critical_failed", r.criticalFailed);
}

void decodeFields(const kadro::KeyedDecoder& d, OverallResult& r) {
    d.field("status", r.status);
    d.field("label", r.label);
    d.field("summary_text", r.summaryText);
    d.field("analysed_seconds", r.analysedSeconds);
    d.field("critical_total", r.criticalTotal);
    d.field("critical_passed", r.criticalPassed);
    d.field("critical_warned", r.criticalWarned);
    d.field("critical_failed", r.criticalFailed);
}

} // namespace kadro
