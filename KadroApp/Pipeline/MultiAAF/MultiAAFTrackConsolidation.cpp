/*
 * Lists the coded fields of a consolidation once, for the record macro to use; all three are
 * required, and the key strings are the stored format.
 */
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

KADRO_RECORD_HASH(kadro::MultiAAFTrackConsolidation);
