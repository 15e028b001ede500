/*
 * Codes a track placement under three required keys and supplies its hash.
 */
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

// Stands outside namespace kadro because std::hash can't be defined from within it.
KADRO_RECORD_HASH(kadro::MultiAAFTrackPlacement);
