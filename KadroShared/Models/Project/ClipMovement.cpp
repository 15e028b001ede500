/*
 * Codes and hashes one clip's move between tracks. Track names travel beside the ids and count in
 * the hash too, so moves with the same ids but different names are different values.
 */
#include "KadroShared/Models/Project/ClipMovement.h"

#include "KadroShared/Models/Project/Hashing.h"

namespace kadro {

template <class Fields> void fields(Fields& f, FieldsOf<Fields, ClipMovement>& r) {
    f.required("clipID", r.clipID);
    f.required("clipName", r.clipName);
    f.required("startSample", r.startSample);
    f.required("sourceTrackID", r.sourceTrackID);
    f.required("sourceTrackName", r.sourceTrackName);
    f.required("targetTrackID", r.targetTrackID);
    f.required("targetTrackName", r.targetTrackName);
}
KADRO_RECORD_FIELDS(ClipMovement);

} // namespace kadro

KADRO_RECORD_HASH(kadro::ClipMovement);
