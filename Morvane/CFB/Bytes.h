#pragma once
#include "KadroShared/Core/Utils/Bytes.h"

#include <cstdint>

namespace morvane {

using kadro::Bytes;

// A half-open range [lower, upper) of byte offsets, in a stream or in a file.
struct ByteRange {
    std::uint64_t lower = 0;
    std::uint64_t upper = 0;

    std::uint64_t size() const { return upper > lower ? upper - lower : 0; }
    bool empty() const { return upper <= lower; }
    bool operator==(const ByteRange&) const = default;
};

} // namespace morvane
