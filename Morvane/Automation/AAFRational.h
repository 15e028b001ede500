#pragma once
// A ratio of two 32-bit integers, as AAF stores edit rates and rational values.
#include "KadroShared/Core/Coding/Coding.h"

#include <cstdint>
#include <functional>
#include <optional>

namespace morvane {

struct AAFRational {
    std::int32_t num = 0;
    std::int32_t den = 1;

    // num / den in floating point; nothing when den is 0.
    std::optional<double> doubleValue() const {
        if (den == 0) return std::nullopt;
        return static_cast<double>(num) / static_cast<double>(den);
    }

    bool operator==(const AAFRational&) const = default;
};

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, AAFRational>& r) {
    f.required("num", r.num);
    f.required("den", r.den);
}

} // namespace morvane

template <> struct std::hash<morvane::AAFRational> {
    std::size_t operator()(const morvane::AAFRational& r) const noexcept {
        return std::hash<std::uint64_t>{}(std::uint64_t{static_cast<std::uint32_t>(r.num)} << 32 |
                                          static_cast<std::uint32_t>(r.den));
    }
};
