/*
 * Finds a free name for a lane by splitting a trailing number off the requested name and counting
 * on from it. Names are compared through nameKey, so the taken set must hold keys made by it and
 * not raw names.
 */
#include "NorviEditorEngine/Core/Engine/LaneNames.h"

#include "KadroShared/Core/Utils/UnicodeText.h"
#include "KadroShared/Models/Project/TrackNameDedupe.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <string_view>

namespace norvi::editor {

namespace {

// A base-10 integer in full: an optional sign, then digits only.
std::optional<std::int64_t> wholeInteger(std::string_view text) {
    const std::size_t digitsAt = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    // Rejects empty text and a lone sign.
    if (text.size() == digitsAt || !std::all_of(text.begin() + std::ptrdiff_t(digitsAt), text.end(),
                                                [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    // from_chars accepts a minus sign but not a plus.
    if (text[0] == '+') text.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too large for 64 bits ends here as no number.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace

std::string LaneNames::nameKey(const std::string& name) {
    // Lower-cased and normalised, so names that differ only in case count as the same.
    return kadro::UnicodeText::normalized(kadro::UnicodeText::lowerCased(name));
}

std::pair<std::string, std::int64_t> LaneNames::numberedTrackNameParts(const std::string& name) {
    const auto space = name.rfind(' ');
    // "Drums 3" gives "Drums" and 4, while "Drums", or a name whose last space is its first or
    // last character, is kept whole with 1.
    if (space == std::string::npos || space == 0 || space + 1 == name.size()) return {name, 1};
    const auto number = wholeInteger(std::string_view(name).substr(space + 1));
    // The largest value is refused because adding 1 would overflow.
    if (!number || *number == std::numeric_limits<std::int64_t>::max()) return {name, 1};
    return {name.substr(0, space), *number + 1};
}

std::string LaneNames::uniqueTrackName(const std::string& requested,
                                       const std::unordered_set<std::string>& taken) {
    const auto isFree = [&](const std::string& name) { return !taken.contains(nameKey(name)); };
    // A free name is returned untouched, with its own number and case.
    if (isFree(requested)) return requested;
    const auto [stem, next] = numberedTrackNameParts(requested);
    return kadro::TrackNameDedupe::firstFree(kadro::TrackNameDedupe::counting(stem, next), isFree);
}

} // namespace norvi::editor
