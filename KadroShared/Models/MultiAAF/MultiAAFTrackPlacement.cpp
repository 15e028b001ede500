#include "KadroShared/Models/MultiAAF/MultiAAFTrackPlacement.h"

#include "KadroShared/Models/Project/Hashing.h"

namespace kadro {

void encodeFields(KeyedEncoder& e, const MultiAAFTrackPlacement& p) {
    e("classifiedTrackName", p.classifiedTrackName);
    e("mergedTrackName", p.mergedTrackName);
    e("isCarrier", p.isCarrier);
}

void decodeFields(const KeyedDecoder& d, MultiAAFTrackPlacement& p) {
    p.classifiedTrackName = d.required<std::string>("classifiedTrackName");
    p.mergedTrackName = d.required<std::string>("mergedTrackName");
    p.isCarrier = d.required<bool>("isCarrier");
}

} // namespace kadro

std::size_t std::hash<kadro::MultiAAFTrackPlacement>::operator()(const kadro::MultiAAFTrackPlacement& p) const noexcept {
    return kadro::hashValues(p.classifiedTrackName, p.mergedTrackName, p.isCarrier);
}
