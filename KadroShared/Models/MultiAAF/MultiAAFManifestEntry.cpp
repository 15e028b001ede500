#include "KadroShared/Models/MultiAAF/MultiAAFManifestEntry.h"

namespace kadro {

std::map<std::string, std::string> MultiAAFManifestEntry::twinByOriginalTrack() const {
    std::map<std::string, std::string> out;
    for (const auto& p : placements) out[p.classifiedTrackName] = p.mergedTrackName;
    return out;
}

void encodeFields(KeyedEncoder& e, const MultiAAFManifestEntry& m) {
    e("path", m.path);
    e("name", m.name);
    e("startSampleTarget", m.startSampleTarget);
    e("sourceSampleRate", m.sourceSampleRate);
    e("scale", m.scale);
    e("frameRate", m.frameRate);
    e("startTimecode", m.startTimecode);
    e("originalTrackNames", m.originalTrackNames);
    e("originalTrackIDs", m.originalTrackIDs);
    e("rawTrackNames", m.rawTrackNames);
    e("rawIndexByOriginalTrack", m.rawIndexByOriginalTrack);
    e("placements", m.placements);
    e("clipOriginTrack", m.clipOriginTrack);
}

void decodeFields(const KeyedDecoder& d, MultiAAFManifestEntry& m) {
    m.path = d.required<std::string>("path");
    m.name = d.required<std::string>("name");
    m.startSampleTarget = d.required<std::int64_t>("startSampleTarget");
    m.sourceSampleRate = d.required<std::int64_t>("sourceSampleRate");
    m.scale = d.required<double>("scale");
    m.frameRate = d.required<double>("frameRate");
    m.startTimecode = d.required<std::string>("startTimecode");
    m.originalTrackNames = d.required<std::vector<std::string>>("originalTrackNames");
    m.originalTrackIDs = d.required<std::map<std::string, EntityID<Track>>>("originalTrackIDs");
    m.rawTrackNames = d.required<std::vector<std::string>>("rawTrackNames");
    m.rawIndexByOriginalTrack = d.required<std::map<std::string, std::int64_t>>("rawIndexByOriginalTrack");
    m.placements = d.required<std::vector<MultiAAFTrackPlacement>>("placements");
    m.clipOriginTrack = d.required<std::unordered_map<EntityID<Clip>, std::string>>("clipOriginTrack");
}

} // namespace kadro
