#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace norvi::protools {

// The kind of a track in Pro Tools' track list; the raw value is stored and encoded.
enum class TrackType : std::uint8_t {
    unknown,
    midi,
    audio,
    aux,
    video,
    vca,
    tempo,
    markers,
    meter,
    keySignature,
    chordSymbols,
    instrument,
    master,
    heat,
    basicFolder,
    routingFolder,
    compLane,
};

// Display text ("Audio", "Folder", ...).
std::string_view label(TrackType type);
// A kind from a PTSL track-type text ("TT_Aux", "TType_Aux" or "Aux"; exact). Any other text is
// `unknown`, logged on the library's channel.
TrackType trackTypeFromString(std::string_view text);
// The kind of a stored raw value; none past the last kind.
std::optional<TrackType> trackTypeFromRaw(std::int64_t raw);

} // namespace norvi::protools
