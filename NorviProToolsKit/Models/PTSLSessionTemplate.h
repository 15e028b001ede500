#pragma once
#include "KadroShared/Core/Coding/Coding.h"

#include <functional>
#include <string>

namespace norvi::protools {

// A session template, named by its group in the template list and its name within the group.
struct PTSLSessionTemplate {
    std::string group;
    std::string name;

    bool operator==(const PTSLSessionTemplate&) const = default;
};

inline void encodeFields(kadro::KeyedEncoder& e, const PTSLSessionTemplate& t) {
    e("group", t.group);
    e("name", t.name);
}

inline void decodeFields(const kadro::KeyedDecoder& d, PTSLSessionTemplate& t) {
    t.group = d.required<std::string>("group");
    t.name = d.required<std::string>("name");
}

} // namespace norvi::protools

template <> struct std::hash<norvi::protools::PTSLSessionTemplate> {
    std::size_t operator()(const norvi::protools::PTSLSessionTemplate& t) const noexcept {
        const std::hash<std::string> h;
        return h(t.group) * 31 + h(t.name);
    }
};
