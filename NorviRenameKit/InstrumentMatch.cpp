/*
 * Lists the keys under which a match is coded; a single template covers the field list, and
 * instrument alone may be absent.
 */
#include "NorviRenameKit/InstrumentMatch.h"

namespace norvi::rename {

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, InstrumentMatch>& r) {
    f.required("category", r.category);
    f.optional("instrument", r.instrument);
    f.required("keyword", r.keyword);
    f.required("matchedText", r.matchedText);
    f.required("range", r.range);
    f.required("confidence", r.confidence);
}
KADRO_RECORD_FIELDS(InstrumentMatch);

} // namespace norvi::rename
