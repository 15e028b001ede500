#pragma once
// A timeline marker read from the AAF.
#include "KadroShared/Core/Coding/Coding.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace kadro {

struct Marker {
    // An open set of kinds, compared by exact text ("CommentMarker", "DescriptiveMarker", "Event", ...).
    struct Kind {
        std::string rawValue;
        bool operator==(const Kind&) const = default;
    };

    std::string comment;
    std::int64_t positionSamples = 0;
    Kind kind;

    bool operator==(const Marker&) const = default;
};

template <> struct Coder<Marker::Kind> {
    static Json encode(const Marker::Kind& k) { return k.rawValue; }
    static Marker::Kind decode(const Json& j, const std::string& path) {
        return Marker::Kind{Coder<std::string>::decode(j, path)};
    }
};

template <class Fields> void fields(Fields& f, FieldsOf<Fields, Marker>& r);

} // namespace kadro

template <> struct std::hash<kadro::Marker::Kind> {
    std::size_t operator()(const kadro::Marker::Kind& k) const noexcept { return std::hash<std::string>{}(k.rawValue); }
};
template <> struct std::hash<kadro::Marker> {
    std::size_t operator()(const kadro::Marker& m) const noexcept;
};
