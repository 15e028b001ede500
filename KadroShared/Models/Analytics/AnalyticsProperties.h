#pragma once
// The properties of an analytics event: snake_case keys to text, integer or Boolean values.
#include "KadroShared/Core/Coding/Coding.h"

#include <functional>
#include <map>
#include <string>

namespace kadro {

using AnalyticsProperties = std::map<std::string, Json, std::less<>>;

} // namespace kadro
