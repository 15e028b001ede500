#pragma once
// Records that are not default-constructible (their invariants forbid an empty value) code
// themselves: `Json toJson() const` and `static T fromJson(const Json&, const std::string& path)`.
// They then work with kadro::encode/decode, inside keyed records and in containers.
#include "KadroShared/Core/Coding/Coding.h"

#include <concepts>

namespace quillon {

template <class T>
concept SelfCoded = requires(const T& value, const kadro::Json& json, const std::string& path) {
    { value.toJson() } -> std::same_as<kadro::Json>;
    { T::fromJson(json, path) } -> std::same_as<T>;
};

} // namespace quillon

template <quillon::SelfCoded T> struct kadro::Coder<T> {
    static kadro::Json encode(const T& value) { return value.toJson(); }
    static T decode(const kadro::Json& json, const std::string& path) { return T::fromJson(json, path); }
};
