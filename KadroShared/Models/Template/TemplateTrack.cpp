/*
 * Names the coded keys of a template track, with colour and parent folder optional, and supplies
 * the hash declared in the header.
 */
#include "KadroShared/Models/Template/TemplateTrack.h"

#include "KadroShared/Models/Project/Hashing.h"

namespace kadro {

template <class Fields> void fields(Fields& f, FieldsOf<Fields, TemplateTrack>& r) {
    f.required("name", r.name);
    f.optional("colorARGB", r.colorARGB);
    f.required("kind", r.kind);
    f.optional("parentFolder", r.parentFolder);
}
KADRO_RECORD_FIELDS(TemplateTrack);

} // namespace kadro

KADRO_RECORD_HASH(kadro::TemplateTrack);
