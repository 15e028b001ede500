#pragma once
#include <algorithm>
#include <cctype>
#include <string_view>

namespace norvi::protools {

// Whether `text` contains `part`, ASCII letters compared without regard to case.
inline bool containsIgnoringCase(std::string_view text, std::string_view part) {
    const auto lower = [](unsigned char c) { return std::tolower(c); };
    return std::search(text.begin(), text.end(), part.begin(), part.end(),
                       [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

} // namespace norvi::protools
