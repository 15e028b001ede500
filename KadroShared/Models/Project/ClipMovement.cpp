#include "KadroShared/Models/Project/ClipMovement.h"

#include "KadroShared/Models/Project/Hashing.h"

namespace kadro {

void encodeFields(KeyedEncoder& e, const ClipMovement& m) {
    e("clipID", m.clipID);
    e("clipName", m.clipName);
    e("startSample", m.startSample);
    e("sourceTrackID", m.sourceTrackID);
    e("sourceTrackName", m.sourceTrackName);
    e("targetTrackID", m.targetTrackID);
    e("targetTrackName", m.targetTrackName);
}

void decodeFields(const KeyedDecoder& d, ClipMovement& m) {
    m.clipID = d.required<EntityID<Clip>>("clipID");
    m.clipName = d.required<std::string>("clipName");
    m.startSample = d.required<std::int64_t>("startSample");
    m.sourceTrackID = d.required<EntityID<Track>>("sourceTrackID");
    m.sourceTrackName = d.required<std::string>("sourceTrackName");
    m.targetTrackID = d.required<EntityID<Track>>("targetTrackID");
    m.targetTrackName = d.required<std::string>("targetTrackName");
}

} // namespace kadro

std::size_t std::hash<kadro::ClipMovement>::operator()(const kadro::ClipMovement& m) const noexcept {
    return kadro::hashValues(m.clipID, m.clipName, m.startSample, m.sourceTrackID, m.sourceTrackName, m.targetTrackID,
                             m.targetTrackName);
}
