#include "Morvane/Models/OverallResult.h"

namespace morvane {

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, OverallResult>& r) {
    f.defaulted("status", r.status);
    f.defaulted("label", r.label);
    f.defaulted("summary_text", r.summaryText);
    f.defaulted("analysed_seconds", r.analysedSeconds);
    f.defaulted("critical_total", r.criticalTotal);
    f.defaulted("critical_passed", r.criticalPassed);
    f.defaulted("critical_warned", r.criticalWarned);
    f.defaulted("critical_failed", r.criticalFailed);
}
KADRO_RECORD_FIELDS(OverallResult);

} // namespace morvane
