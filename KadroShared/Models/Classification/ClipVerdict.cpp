/*
 * Lists the coded fields of a verdict and holds the one fixed verdict for sync references.
 */
#include "KadroShared/Models/Classification/ClipVerdict.h"

namespace kadro {

const ClipVerdict& ClipVerdict::syncReference() {
    // Filled by position, so the values must follow the order of the struct's fields: margin 0,
    // not absolute, pinned. Built on the first call and shared by all callers.
    static const ClipVerdict verdict{ClipCategory::others, std::nullopt, 0, false, true, "pinned:sync-reference",
                                     std::nullopt, {}};
    return verdict;
}

template <class Fields> void fields(Fields& f, FieldsOf<Fields, ClipVerdict>& r) {
    f.required("category", r.category);
    f.optional("subcategoryID", r.subcategoryID);
    f.required("margin", r.margin);
    f.required("isAbsolute", r.isAbsolute);
    f.required("isPinned", r.isPinned);
    f.required("decidedBy", r.decidedBy);
    f.optional("mlConfidence", r.mlConfidence);
    f.required("trail", r.trail);
}
KADRO_RECORD_FIELDS(ClipVerdict);

} // namespace kadro
