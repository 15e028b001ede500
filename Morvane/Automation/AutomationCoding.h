#pragma once
// Small coding helpers shared by the automation report's records.
#include "KadroShared/Core/Coding/Coding.h"

#include <cmath>
#include <optional>

namespace morvane::automationCoding {

// The value's coding, or JSON null when it is absent.
template <class T> kadro::Json orNull(const std::optional<T>& value) {
    return value ? kadro::encode(*value) : kadro::Json(nullptr);
}

// A number, or JSON null when it is absent, infinite or NaN.
inline kadro::Json finiteOrNull(const std::optional<double>& value) {
    return value && std::isfinite(*value) ? kadro::Json(*value) : kadro::Json(nullptr);
}

} // namespace morvane::automationCoding
