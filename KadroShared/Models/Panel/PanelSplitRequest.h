#pragma once
// Where a split session goes and at which sample rate (Hz).
#include "KadroShared/Core/Coding/Coding.h"
#include "KadroShared/Models/Splitter/SplitOutput.h"

#include <cstdint>

namespace kadro {

struct PanelSplitRequest {
    SplitOutput output;
    std::int64_t sampleRate = 0;

    bool operator==(const PanelSplitRequest&) const = default;
};

// Both keys required.
template <class Fields> void fields(Fields& f, FieldsOf<Fields, PanelSplitRequest>& r);

} // namespace kadro
