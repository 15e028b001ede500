#include "KadroShared/Models/Project/Marker.h"

#include "KadroShared/Models/Project/Hashing.h"

namespace kadro {

void encodeFields(KeyedEncoder& e, const Marker& m) {
    e("comment", m.comment);
    e("positionSamples", m.positionSamples);
    e("kind", m.kind);
}

void decodeFields(const KeyedDecoder& d, Marker& m) {
    m.comment = d.required<std::string>("comment");
    m.positionSamples = d.required<std::int64_t>("positionSamples");
    m.kind = d.required<Marker::Kind>("kind");
}

} // namespace kadro

std::size_t std::hash<kadro::Marker>::operator()(const kadro::Marker& m) const noexcept {
    return kadro::hashValues(m.comment, m.positionSamples, m.kind);
}
