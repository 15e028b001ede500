/*
 * Lists the coded fields of a warning; items is required too.
 */
#include "KadroShared/Models/Jobs/ImportWarning.h"

namespace kadro {

template <class Fields> void fields(Fields& f, FieldsOf<Fields, ImportWarning>& r) {
    f.required("message", r.message);
    f.required("items", r.items);
}
KADRO_RECORD_FIELDS(ImportWarning);

} // namespace kadro
