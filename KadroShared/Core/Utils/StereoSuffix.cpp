/*
 * Cuts a two-character side suffix off a name, and narrows that result for the stricter form. The
 * views point into the caller's text, which must outlive them.
 */
#include "KadroShared/Core/Utils/StereoSuffix.h"

namespace kadro {

std::optional<StereoSuffix> StereoSuffix::of(std::string_view name) {
    if (name.size() < 2) return std::nullopt;
    const char separator = name[name.size() - 2];
    const char letter = static_cast<char>(name.back() | 0x20); // ASCII lower case
    if ((separator != '_' && separator != '.') || (letter != 'l' && letter != 'r')) return std::nullopt;
    return StereoSuffix{name.substr(0, name.size() - 2), name.substr(name.size() - 2), letter == 'l'};
}

std::optional<StereoSuffix> StereoSuffix::ofCreated(std::string_view name) {
    auto side = of(name);
    if (!side || side->suffix[0] != '_' || (side->suffix[1] != 'L' && side->suffix[1] != 'R'))
        return std::nullopt;
    return side;
}

std::string StereoSuffix::lowerPartner() const {
    // The braces build a string of two characters, separator then letter.
    return {suffix[0], isLeft ? 'r' : 'l'};
}

} // namespace kadro
