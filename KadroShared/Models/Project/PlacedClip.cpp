#include "KadroShared/Models/Project/PlacedClip.h"

#include "KadroShared/Models/Project/Hashing.h"

namespace kadro {

void encodeFields(KeyedEncoder& e, const PlacedClip& p) {
    e("clipID", p.clipID);
    e("startSample", p.startSample);
}

void decodeFields(const KeyedDecoder& d, PlacedClip& p) {
    p.clipID = d.required<EntityID<Clip>>("clipID");
    p.startSample = d.required<std::int64_t>("startSample");
}

} // namespace kadro

std::size_t std::hash<kadro::PlacedClip>::operator()(const kadro::PlacedClip& p) const noexcept {
    return kadro::hashValues(p.clipID, p.startSample);
}
