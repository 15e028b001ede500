/*
 * Codes and hashes a sample range; both ends are required, and their order is not checked here.
 */
#include "KadroApp/Pipeline/MultiAAF/SampleRange.h"

#include "KadroShared/Models/Project/Hashing.h"

namespace kadro {

template <class Fields> void fields(Fields& f, FieldsOf<Fields, SampleRange>& r) {
    f.required("start", r.start);
    f.required("end", r.end);
}
KADRO_RECORD_FIELDS(SampleRange);

} // namespace kadro

KADRO_RECORD_HASH(kadro::SampleRange);
