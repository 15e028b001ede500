/*
 * Lists the coded fields of an issue's place, of which only the track is required, and supplies
 * its hash.
 */
#include "KadroShared/Models/Jobs/IssueItem.h"

#include "KadroShared/Models/Project/Hashing.h"

namespace kadro {

template <class Fields> void fields(Fields& f, FieldsOf<Fields, IssueItem>& r) {
    f.required("track", r.track);
    f.optional("clip", r.clip);
    f.optional("timecode", r.timecode);
}
KADRO_RECORD_FIELDS(IssueItem);

} // namespace kadro

KADRO_RECORD_HASH(kadro::IssueItem);
