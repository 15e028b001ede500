/*
 * Lists the progress record's three keys, each passed to defaulted, where the acknowledgement's
 * keys use required.
 */
#include "NorviQuillonKit/QuillonWire/PanelProgress.h"

namespace quillon {

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, PanelProgress>& r) {
    f.defaulted("completed", r.completed);
    f.defaulted("total", r.total);
    f.defaulted("detail", r.detail);
}
KADRO_RECORD_FIELDS(PanelProgress);

} // namespace quillon
