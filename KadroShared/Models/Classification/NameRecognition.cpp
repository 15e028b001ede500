/*
 * Lists the coded fields of a name recognition; unlike in a clip verdict, the subcategory id is
 * required.
 */
#include "KadroShared/Models/Classification/NameRecognition.h"

namespace kadro {

template <class Fields> void fields(Fields& f, FieldsOf<Fields, NameRecognition>& r) {
    f.required("category", r.category);
    f.required("subcategoryID", r.subcategoryID);
    f.required("confidence", r.confidence);
}
KADRO_RECORD_FIELDS(NameRecognition);

} // namespace kadro
