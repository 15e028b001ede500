#pragma once
#include <string>

namespace standin {

// How a session-data import places its source, as the request's "session_data" says.
struct SessionImportOptions {
    // Incoming tracks merge into session tracks of their name, all arrive as new tracks, or none arrives.
    enum class Match { none, matchTracks, asNewTracks };
    // What a matched track's playlist becomes: the source's, the source's over its own, or its own.
    enum class Playlists { replace, overlay, doNotImport };
    // Source positions kept from time code zero, kept from the session start, or from `mappedStart`.
    enum class Timecode { absolute, relative, mapped };

    Match match = Match::matchTracks;
    Playlists playlists = Playlists::replace;
    Timecode timecode = Timecode::absolute;
    std::string mappedStart = "00:00:00:00"; // a time-code label of the session's rate
    // A source of another sample rate is converted only with "ForceToTargetSessionFormat".
    bool forceToSessionFormat = false;
    // Off: the tracks arrive empty.
    bool clipsAndMedia = true;
};

} // namespace standin
