#include "KadroShared/Models/Project/Track.h"

#include "KadroShared/Models/Project/Hashing.h"

namespace kadro {

void encodeFields(KeyedEncoder& e, const Track& t) {
    e("id", t.id);
    e("name", t.name);
    e("proToolsName", t.proToolsName);
    e("category", t.category);
    e("mediaType", t.mediaType);
    e("channelCount", t.channelCount);
    e.optional("channel", t.channel);
    e.optional("stereoPairID", t.stereoPairID);
    e.optional("sourceAAFName", t.sourceAAFName);
    e("isAutoCreated", t.isAutoCreated);
    e.optional("sourceTrackIndex", t.sourceTrackIndex);
    e("clips", t.clips);
}

void decodeFields(const KeyedDecoder& d, Track& t) {
    t.id = d.required<EntityID<Track>>("id");
    t.name = d.required<std::string>("name");
    t.proToolsName = d.required<std::string>("proToolsName");
    t.category = d.required<ClipCategory>("category");
    t.mediaType = d.required<MediaType>("mediaType");
    t.channelCount = d.required<std::int64_t>("channelCount");
    t.channel = d.optional<Track::Channel>("channel");
    t.stereoPairID = d.optional<std::string>("stereoPairID");
    t.sourceAAFName = d.optional<std::string>("sourceAAFName");
    t.isAutoCreated = d.required<bool>("isAutoCreated");
    t.sourceTrackIndex = d.optional<std::int64_t>("sourceTrackIndex");
    t.clips = d.required<std::vector<PlacedClip>>("clips");
}

} // namespace kadro

std::size_t std::hash<kadro::Track>::operator()(const kadro::Track& t) const noexcept {
    std::size_t seed = kadro::hashValues(t.id, t.name, t.proToolsName, t.category, t.mediaType, t.channelCount,
                                         t.channel, t.stereoPairID, t.sourceAAFName, t.isAutoCreated,
                                         t.sourceTrackIndex);
    for (const auto& p : t.clips) kadro::hashCombine(seed, std::hash<kadro::PlacedClip>{}(p));
    return seed;
}
