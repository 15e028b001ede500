#pragma once
#include "NorviProToolsKit/Models/TrackFormat.h"
#include "NorviProToolsKit/Models/TrackType.h"

#include "KadroShared/Core/Coding/Coding.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace norvi::protools {

// One entry of Pro Tools' track list. Every value has an id of its own, so two tracks read from the
// same entry are not equal.
struct Track {
    kadro::Uuid id = kadro::Uuid::random();
    std::string name;
    TrackType type = TrackType::unknown;
    TrackFormat format = TrackFormat::unknown;
    std::optional<std::int64_t> channels; // none when the format names no width of one to eight channels
    std::string category;
    std::string input;
    std::string parent; // the holding folder track's name; empty at the top level
    std::string output;
    std::optional<std::uint32_t> color; // ARGB, alpha in the top byte; none when Pro Tools gives none
    bool isExportable = true;
    bool isOnline = false;

    bool operator==(const Track&) const = default;

    // A track-list entry of a GetTrackList reply; never fails, what does not read takes its default.
    static Track fromEntry(const kadro::Json& entry);
    // "#RRGGBB" (made opaque) or "AARRGGBB"; none for a missing, empty or unreadable text.
    static std::optional<std::uint32_t> parseHexColor(const std::optional<std::string>& text);
};

// Stored form: every key named like its field; "color" only when present. Missing keys take the
// defaults above; a present key of the wrong type or a format past the last fails.
void encodeFields(kadro::KeyedEncoder& e, const Track& t);
void decodeFields(const kadro::KeyedDecoder& d, Track& t);

} // namespace norvi::protools

// Equal tracks share their id.
template <> struct std::hash<norvi::protools::Track> {
    std::size_t operator()(const norvi::protools::Track& t) const noexcept {
        return std::hash<std::string>()(t.id.text());
    }
};
