/*
 * Maps track kinds to their display labels and reads them back from PTSL texts or stored raw
 * numbers. One table serves both label lookup, which indexes it by the enum value, and text
 * parsing, which scans it row by row.
 */
#include "NorviProToolsKit/Models/TrackType.h"

#include "NorviProToolsKit/Envelope/PTSLLog.h"

#include <array>
#include <string>

namespace norvi::protools {

namespace {

struct Row {
    TrackType type;
    std::string_view label;
    std::array<std::string_view, 3> texts; // in the order they are tried
};

// Rows must stand in the order of the TrackType enumerators, since label() uses the value as an
// index: aux is 3 and finds the fourth row.
constexpr Row rows[] = {
    {TrackType::unknown, "Unknown", {"TT_Unknown", "TType_Unknown", "Unknown"}},
    {TrackType::midi, "MIDI", {"TT_Midi", "TType_Midi", "Midi"}},
    {TrackType::audio, "Audio", {"TT_Audio", "TType_Audio", "AudioTrack"}},
    {TrackType::aux, "Aux", {"TT_Aux", "TType_Aux", "Aux"}},
    {TrackType::video, "Video", {"TT_Video", "TType_Video", "VideoTrack"}},
    {TrackType::vca, "VCA", {"TT_Vca", "TType_Vca", "Vca"}},
    {TrackType::tempo, "Tempo", {"TT_Tempo", "TType_Tempo", "Tempo"}},
    {TrackType::markers, "Markers", {"TT_Markers", "TType_Markers", "Markers"}},
    {TrackType::meter, "Meter", {"TT_Meter", "TType_Meter", "Meter"}},
    {TrackType::keySignature, "Key Signature", {"TT_KeySignature", "TType_KeySignature", "KeySignature"}},
    {TrackType::chordSymbols, "Chord Symbols", {"TT_ChordSymbols", "TType_ChordSymbols", "ChordSymbols"}},
    {TrackType::instrument, "Instrument", {"TT_Instrument", "TType_Instrument", "Instrument"}},
    {TrackType::master, "Master", {"TT_Master", "TType_Master", "Master"}},
    {TrackType::heat, "Heat", {"TT_Heat", "TType_Heat", "Heat"}},
    {TrackType::basicFolder, "Folder", {"TT_BasicFolder", "TType_BasicFolder", "BasicFolder"}},
    {TrackType::routingFolder,
     "Routing Folder",
     {"TT_RoutingFolder", "TType_RoutingFolder", "RoutingFolder"}},
    {TrackType::compLane, "Comp Lane", {"TT_CompLane", "TType_CompLane", "CompLane"}},
};

} // namespace

std::string_view label(TrackType type) {
    return rows[static_cast<std::size_t>(type)].label;
}

// Case counts, so "TT_Aux" gives aux while "tt_aux" ends in the error log. "TT_Unknown" matches a
// row and gives unknown without logging.
TrackType trackTypeFromString(std::string_view text) {
    for (const auto& row : rows)
        for (auto accepted : row.texts)
            if (accepted == text) return row.type;
    PTSLLog::error("TrackType: unrecognized PTSL track type '" + std::string(text) +
                   "' — reading it as Unknown");
    return TrackType::unknown;
}

std::optional<TrackType> trackTypeFromRaw(std::int64_t raw) {
    // The range is checked before the cast because the enum is one byte wide: 258 would otherwise
    // wrap to 2 and read as audio. 16 gives compLane, 17 and -1 give none. The bound names the
    // last enumerator, so a kind added after it must replace it here.
    if (raw < 0 || raw > static_cast<std::int64_t>(TrackType::compLane)) return std::nullopt;
    return static_cast<TrackType>(raw);
}

} // namespace norvi::protools
