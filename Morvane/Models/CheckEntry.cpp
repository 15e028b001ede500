#include "Morvane/Models/CheckEntry.h"

namespace morvane {

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, CheckEntry>& r) {
    f.defaulted("key", r.key);
    f.defaulted("label", r.label);
    f.defaulted("value", r.value);
    f.defaulted("status", r.status);
    f.defaulted("critical", r.isCritical);
    f.optional("explanation", r.explanation);
    f.optional("action", r.action);
}
KADRO_RECORD_FIELDS(CheckEntry);

} // namespace morvane
