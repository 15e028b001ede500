/*
 * Codes and hashes a marker; its kind passes as plain text, so an unfamiliar kind is kept as it
 * came.
 */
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

KADRO_RECORD_HASH(kadro::Marker);
