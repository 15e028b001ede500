#pragma once
// A choice among named cases with a fall-back `other` that carries a definition's name and AUID
// text: the shape of a lane's parameter and of its interpolation. `Kind` needs a text table whose
// last case is `other`.
#include "KadroShared/Core/Coding/Coding.h"

#include <functional>
#include <string>
#include <utility>

namespace morvane {

template <class Kind> class AAFNamedCase {
public:
    AAFNamedCase() = default;
    // A case without associated values (`other` with an empty name and AUID for Kind::other).
    AAFNamedCase(Kind kind) : kind_(kind) {} // NOLINT: implicit, so a case reads as its kind
    static AAFNamedCase other(std::string name, std::string auid) {
        AAFNamedCase c(Kind::other);
        c.name_ = std::move(name);
        c.auid_ = std::move(auid);
        return c;
    }

    Kind kind() const { return kind_; }
    // The definition's name and AUID text; empty unless the case is `other`.
    const std::string& name() const { return name_; }
    const std::string& auid() const { return auid_; }

    bool operator==(const AAFNamedCase&) const = default;

private:
    Kind kind_ = Kind::other;
    std::string name_;
    std::string auid_;
};

// "type", then "name" and "auid" for `other` only.
template <class Kind> void encodeFields(kadro::KeyedEncoder& e, const AAFNamedCase<Kind>& c) {
    e("type", std::string(kadro::enumText(c.kind())));
    if (c.kind() != Kind::other) return;
    e("name", c.name());
    e("auid", c.auid());
}

// "type" is required and compared exactly; a text naming no case, "other" included, gives `other`
// with "name" and "auid" read when present (empty otherwise).
template <class Kind> void decodeFields(const kadro::KeyedDecoder& d, AAFNamedCase<Kind>& c) {
    const auto type = d.required<std::string>("type");
    if (const auto kind = kadro::enumFromText<Kind>(type); kind && *kind != Kind::other) {
        c = AAFNamedCase<Kind>(*kind);
        return;
    }
    c = AAFNamedCase<Kind>::other(d.value<std::string>("name", {}), d.value<std::string>("auid", {}));
}

} // namespace morvane

template <class Kind> struct std::hash<morvane::AAFNamedCase<Kind>> {
    std::size_t operator()(const morvane::AAFNamedCase<Kind>& c) const noexcept {
        std::size_t seed = std::hash<int>{}(static_cast<int>(c.kind()));
        for (const auto* text : {&c.name(), &c.auid()})
            seed ^= std::hash<std::string>{}(*text) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
        return seed;
    }
};
