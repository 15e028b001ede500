/*
 * Codes and hashes a placement, which names its clip by id only; the clip itself is found in the
 * project's table.
 */
#include "KadroShared/Models/Project/PlacedClip.h"

#include "KadroShared/Models/Project/Hashing.h"

namespace kadro {

template <class Fields> void fields(Fields& f, FieldsOf<Fields, PlacedClip>& r) {
    f.required("clipID", r.clipID);
    f.required("startSample", r.startSample);
}
KADRO_RECORD_FIELDS(PlacedClip);

} // namespace kadro

KADRO_RECORD_HASH(kadro::PlacedClip);
