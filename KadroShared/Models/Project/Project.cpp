#include "KadroShared/Models/Project/Project.h"

namespace kadro {

std::optional<Track> Project::track(const EntityID<Track>& withID) const {
    for (const auto& t : tracks)
        if (t.id == withID) return t;
    return std::nullopt;
}

void encodeFields(KeyedEncoder& e, const Project& p) {
    e("name", p.name);
    e("sampleRate", p.sampleRate);
    e("durationSamples", p.durationSamples);
    e("frameRate", p.frameRate);
    e("startTimecode", p.startTimecode);
    e("tracks", p.tracks);
    e("clips", p.clips);
    e("markers", p.markers);
}

void decodeFields(const KeyedDecoder& d, Project& p) {
    p.name = d.required<std::string>("name");
    p.sampleRate = d.required<std::int64_t>("sampleRate");
    p.durationSamples = d.required<std::int64_t>("durationSamples");
    p.frameRate = d.required<double>("frameRate");
    p.startTimecode = d.required<std::string>("startTimecode");
    p.tracks = d.required<std::vector<Track>>("tracks");
    p.clips = d.required<std::unordered_map<EntityID<Clip>, Clip>>("clips");
    p.markers = d.required<std::vector<Marker>>("markers");
}

} // namespace kadro
