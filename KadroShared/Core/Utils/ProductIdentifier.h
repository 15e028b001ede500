#pragma once
#include <string_view>

namespace kadro {

// The product's reverse-DNS identifier: the name of its application-support folder and the
// subsystem of its log channels.
inline constexpr std::string_view kProductIdentifier = "com.kadro.Kadro2";

} // namespace kadro
