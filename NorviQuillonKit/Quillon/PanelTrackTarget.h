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

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, PanelTrackTarget>& r) {
    f.required("identifier", r.identifier);
    f.required("stemFormatRawValue", r.stemFormatRawValue);
}
} // namespace quillon
