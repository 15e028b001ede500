#include "KadroShared/Models/Project/Marker.h"

#include "KadroShared/Models/Project/Hashing.h"

namespace kadro {

template <class Fields> void fields(Fields& f, FieldsOf<Fields, Marker>& r) {
    f.required("comment", r.comment);
    f.required("positionSamples", r.positionSamples);
    f.required("kind", r.kind);
}
KADRO_RECORD_FIELDS(Marker);

} // namespace kadro

std::size_t std::hash<kadro::Marker>::operator()(const kadro::Marker& m) const noexcept {
    return kadro::hashValues(m.comment, m.positionSamples, m.kind);
}
