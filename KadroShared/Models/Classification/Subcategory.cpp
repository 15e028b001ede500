#include "KadroShared/Models/Classification/Subcategory.h"

#include "KadroShared/Models/Project/Hashing.h"

namespace kadro {

void encodeFields(KeyedEncoder& e, const Subcategory& s) {
    e("id", s.id);
    e("name", s.name);
    e("category", s.category);
    e("reliability", s.reliability);
    e("isNamingCritical", s.isNamingCritical);
}

void decodeFields(const KeyedDecoder& d, Subcategory& s) {
    s.id = d.required<std::string>("id");
    s.name = d.required<std::string>("name");
    s.category = d.required<ClipCategory>("category");
    s.reliability = d.required<Subcategory::Reliability>("reliability");
    s.isNamingCritical = d.required<bool>("isNamingCritical");
}

} // namespace kadro

std::size_t std::hash<kadro::Subcategory>::operator()(const kadro::Subcategory& s) const noexcept {
    return kadro::hashValues(s.id, s.name, s.category, s.reliability, s.isNamingCritical);
}
