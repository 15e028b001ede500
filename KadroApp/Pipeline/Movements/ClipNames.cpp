/*
 * Strips suffixes from clip and track names without copying: the results are views into the
 * caller's text, which must outlive them.
 */
#include "KadroApp/Pipeline/Movements/ClipNames.h"

#include "KadroShared/Core/Utils/UnicodeText.h"

namespace kadro {
namespace {

std::string_view withoutMarker(std::string_view name, std::string_view marker) {
    if (!name.ends_with(marker)) return name;
    return UnicodeText::trimmedTrailing(name.substr(0, name.size() - marker.size()));
}

bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

// Only the last number goes: "Dialog-3-4" gives "Dialog-3". "2024" and "Dialog-" stay whole, while
// "-3" gives an empty name.
std::string_view ClipNames::baseName(std::string_view name) {
    std::size_t i = name.size();
    while (i > 0 && isAsciiDigit(name[i - 1]))
        --i;
    if (i == name.size() || i == 0 || name[i - 1] != '-') return name;
    return name.substr(0, i - 1);
}

std::string_view ClipNames::withoutWav(std::string_view name) {
    if (name.size() < 4) return name;
    const auto tail = name.substr(name.size() - 4);
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (tail[0] == '.' && lower(tail[1]) == 'w' && lower(tail[2]) == 'a' && lower(tail[3]) == 'v')
        return name.substr(0, name.size() - 4);
    return name;
}

// The order matters: "Music (Mono) (Stereo)" loses both markers, but "Music (Stereo) (Mono)" keeps
// "(Stereo)". The match is case-sensitive.
std::string_view ClipNames::trackAlias(std::string_view name) {
    return withoutMarker(withoutMarker(name, "(Stereo)"), "(Mono)");
}

} // namespace kadro
