#include "KadroApp/Pipeline/MultiAAF/MultiAAFTrackConsolidation.h"

#include "KadroShared/Models/Project/Hashing.h"

namespace kadro {

template <class Fields> void fields(Fields& f, FieldsOf<Fields, MultiAAFTrackConsolidation>& r) {
    f.required("originalTrackName", r.originalTrackName);
    f.required("fromTrack", r.fromTrack);
    f.required("toTrack", r.toTrack);
}
KADRO_RECORD_FIELDS(MultiAAFTrackConsolidation);

} // namespace kadro

std::size_t std::hash<kadro::MultiAAFTrackConsolidation>::operator()(
    const kadro::MultiAAFTrackConsolidation& c) const noexcept {
    return kadro::hashValues(c.originalTrackName, c.fromTrack, c.toTrack);
}
