#include "KadroShared/Models/Jobs/IssueItem.h"

#include "KadroShared/Models/Project/Hashing.h"

namespace kadro {

void encodeFields(KeyedEncoder& e, const IssueItem& i) {
    e("track", i.track);
    e.optional("clip", i.clip);
    e.optional("timecode", i.timecode);
}

void decodeFields(const KeyedDecoder& d, IssueItem& i) {
    i.track = d.required<std::string>("track");
    i.clip = d.optional<std::string>("clip");
    i.timecode = d.optional<std::string>("timecode");
}

} // namespace kadro

std::size_t std::hash<kadro::IssueItem>::operator()(const kadro::IssueItem& i) const noexcept {
    return kadro::hashValues(i.track, i.clip, i.timecode);
}
