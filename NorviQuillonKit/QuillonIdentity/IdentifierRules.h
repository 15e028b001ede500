#pragma once
#include <string_view>

namespace quillon {

// Reverse-DNS identifier: at least two "."-separated labels, each non-empty, made only of ASCII
// letters, digits and "-", neither beginning nor ending with "-". No length limit.
bool isReverseDNSIdentifier(std::string_view text);

// One safe path component: non-empty, not "." or "..", and without "/", "\" or NUL.
bool isSinglePathComponent(std::string_view text);

} // namespace quillon
