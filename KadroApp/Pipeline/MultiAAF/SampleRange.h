#pragma once
// A stretch of a track's timeline in samples, counted from the session start.
#include "KadroShared/Core/Coding/Coding.h"

#include <cstddef>
#include <cstdint>

namespace kadro {

struct SampleRange {
    std::int64_t start = 0;
    std::int64_t end = 0; // the length is end - start

    bool operator==(const SampleRange&) const = default;
};

template <class Fields> void fields(Fields& f, FieldsOf<Fields, SampleRange>& r);

} // namespace kadro

template <> struct std::hash<kadro::SampleRange> {
    std::size_t operator()(const kadro::SampleRange& r) const noexcept;
};
