/*
 * Codes and hashes a track together with its placements.
 */
#include "KadroShared/Models/Project/Track.h"

#include "KadroShared/Models/Project/Hashing.h"

namespace kadro {

template <class Fields> void fields(Fields& f, FieldsOf<Fields, Track>& r) {
    f.required("id", r.id);
    f.required("name", r.name);
    f.required("proToolsName", r.proToolsName);
    f.required("category", r.category);
    f.required("mediaType", r.mediaType);
    f.required("channelCount", r.channelCount);
    f.optional("channel", r.channel);
    f.optional("stereoPairID", r.stereoPairID);
    f.optional("sourceAAFName", r.sourceAAFName);
    f.required("isAutoCreated", r.isAutoCreated);
    f.optional("sourceTrackIndex", r.sourceTrackIndex);
    // The order of the placements matters: the same clips listed in another order make an unequal
    // track, and the hash folds them in list order.
    f.required("clips", r.clips);
}
KADRO_RECORD_FIELDS(Track);

} // namespace kadro

// Reaches each placement through the std::hash declared beside PlacedClip.
KADRO_RECORD_HASH(kadro::Track);
