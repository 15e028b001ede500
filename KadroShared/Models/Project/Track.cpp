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
    f.required("clips", r.clips);
}
KADRO_RECORD_FIELDS(Track);

} // namespace kadro

std::size_t std::hash<kadro::Track>::operator()(const kadro::Track& t) const noexcept {
    std::size_t seed = kadro::hashValues(t.id, t.name, t.proToolsName, t.category, t.mediaType, t.channelCount,
                                         t.channel, t.stereoPairID, t.sourceAAFName, t.isAutoCreated,
                                         t.sourceTrackIndex);
    for (const auto& p : t.clips) kadro::hashCombine(seed, std::hash<kadro::PlacedClip>{}(p));
    return seed;
}
