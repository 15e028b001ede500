#include "KadroApp/Pipeline/MultiAAF/SampleRange.h"

#include "KadroShared/Models/Project/Hashing.h"

namespace kadro {

template <class Fields> void fields(Fields& f, FieldsOf<Fields, SampleRange>& r) {
    f.required("start", r.start);
    f.required("end", r.end);
}
KADRO_RECORD_FIELDS(SampleRange);

} // namespace kadro

std::size_t std::hash<kadro::SampleRange>::operator()(const kadro::SampleRange& r) const noexcept {
    return kadro::hashValues(r.start, r.end);
}
