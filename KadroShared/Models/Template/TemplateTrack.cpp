#include "KadroShared/Models/Template/TemplateTrack.h"

#include "KadroShared/Models/Project/Hashing.h"

namespace kadro {

void encodeFields(KeyedEncoder& e, const TemplateTrack& t) {
    e("name", t.name);
    e.optional("colorARGB", t.colorARGB);
    e("kind", t.kind);
    e.optional("parentFolder", t.parentFolder);
}

void decodeFields(const KeyedDecoder& d, TemplateTrack& t) {
    t.name = d.required<std::string>("name");
    t.colorARGB = d.optional<std::uint32_t>("colorARGB");
    t.kind = d.required<TemplateTrack::Kind>("kind");
    t.parentFolder = d.optional<std::string>("parentFolder");
}

} // namespace kadro

std::size_t std::hash<kadro::TemplateTrack>::operator()(const kadro::TemplateTrack& t) const noexcept {
    return kadro::hashValues(t.name, t.colorARGB, t.kind, t.parentFolder);
}
