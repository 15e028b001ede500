#include "KadroShared/Models/MultiAAF/MultiAAFTrackPlacement.h"

#include "KadroShared/Models/Project/Hashing.h"

namespace kadro {

template <class Fields> void fields(Fields& f, FieldsOf<Fields, MultiAAFTrackPlacement>& r) {
    f.required("classifiedTrackName", r.classifiedTrackName);
    f.required("mergedTrackName", r.mergedTrackName);
    f.required("isCarrier", r.isCarrier);
}
KADRO_RECORD_FIELDS(MultiAAFTrackPlacement);

} // namespace kadro

std::size_t std::hash<kadro::MultiAAFTrackPlacement>::operator()(const kadro::MultiAAFTrackPlacement& p) const noexcept {
    return kadro::hashValues(p.classifiedTrackName, p.mergedTrackName, p.isCarrier);
}
