#pragma once
#include "KadroShared/Core/Coding/Coding.h"

#include <cstdint>
#include <string>

namespace quillon {

// One target track of a drop to track; the stem format is the host's code, not checked here.
struct PanelTrackTarget {
    std::string identifier;
    std::uint32_t stemFormatRawValue = 0;

    friend bool operator==(const PanelTrackTarget&, const PanelTrackTarget&) = default;
};

inline void encodeFields(kadro::KeyedEncoder& e, const PanelTrackTarget& t) {
    e("identifier", t.identifier);
    e("stemFormatRawValue", t.stemFormatRawValue);
}
inline void decodeFields(const kadro::KeyedDecoder& d, PanelTrackTarget& t) {
    t.identifier = d.required<std::string>("identifier");
    t.stemFormatRawValue = d.required<std::uint32_t>("stemFormatRawValue");
}

} // namespace quillon
