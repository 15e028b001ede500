#pragma once
#include "KadroShared/Core/Coding/Coding.h"
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace norvi::rename {

// One instrument hit of a recognised name, as a plain value.
struct InstrumentMatch {
    std::string category; // "UNKNOWN" when the hit has none
    std::optional<std::string> instrument;
    std::string keyword;
    std::string matchedText;
    std::vector<std::int32_t> range; // start, end in the normalised name
    double confidence = 0;
    bool operator==(const InstrumentMatch&) const = default;
};

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, InstrumentMatch>& r);

} // namespace norvi::rename
