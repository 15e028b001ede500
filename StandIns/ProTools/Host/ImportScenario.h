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

} // namespace standin
