/*
 * Lists the coded fields of the audio model's answer; category and confidence are required, while
 * subcategory, stem masses and the groups-only mark may be absent.
 */
#include "KadroShared/Models/Classification/MLClassification.h"

namespace kadro {

template <class Fields> void fields(Fields& f, FieldsOf<Fields, MLClassification>& r) {
    f.required("category", r.category);
    f.optional("subcategoryID", r.subcategoryID);
    f.required("confidence", r.confidence);
    f.optional("stemMasses", r.stemMasses);
    f.optional("groupsOnly", r.groupsOnly);
}
KADRO_RECORD_FIELDS(MLClassification);

} // namespace kadro
