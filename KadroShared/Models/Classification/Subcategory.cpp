/*
 * Lists the coded fields of a vocabulary entry, all required, and supplies its hash.
 */
#include "KadroShared/Models/Classification/Subcategory.h"

#include "KadroShared/Models/Project/Hashing.h"

namespace kadro {

template <class Fields> void fields(Fields& f, FieldsOf<Fields, Subcategory>& r) {
    f.required("id", r.id);
    f.required("name", r.name);
    f.required("category", r.category);
    f.required("reliability", r.reliability);
    f.required("isNamingCritical", r.isNamingCritical);
}
KADRO_RECORD_FIELDS(Subcategory);

} // namespace kadro

// Stands outside the namespace because the hash specialization belongs to std.
KADRO_RECORD_HASH(kadro::Subcategory);
