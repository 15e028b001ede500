#pragma once
#include "KadroShared/Core/Coding/Coding.h"

#include <cstdint>
#include <vector>

namespace quillon {

// The body of a progress frame. Every key is optional when reading: 0, 0 and empty detail.
struct PanelProgress {
    std::uint64_t completed = 0;
    std::uint64_t total = 0;
    std::vector<std::uint8_t> detail; // chosen by the command, passed through untouched

    friend bool operator==(const PanelProgress&, const PanelProgress&) = default;
};

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, PanelProgress>& r);

} // namespace quillon
