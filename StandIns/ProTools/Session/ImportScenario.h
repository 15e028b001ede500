#pragma once

namespace standin {

// How the host runs a session-data import.
enum class ImportScenario {
    succeed,            // queued, in progress, completed; the tracks and clips are added
    fail,               // queued, then failed with an error entry; nothing is added
    warnOnly,           // as succeed, the completed report carrying warnings only
    goSilent,           // queued and in progress, then nothing more while the call stays open
    endWithoutTerminal, // queued and in progress, then the stream ends; nothing is added
    refuseStreaming,    // the streaming call is refused as unimplemented; the unary call succeeds
};

// What an import does with an incoming track whose name matches a session track of another width.
enum class ImportWidthMismatch {
    suffixedTrack, // it arrives as a new track under a suffixed name
    merge,         // its clips go onto the matched track, on the channels the track has
};

} // namespace standin
