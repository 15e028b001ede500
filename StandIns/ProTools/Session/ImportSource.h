#pragma once
#include "StandIns/ProTools/Session/StandInSession.h"

#include <cstdint>
#include <string>
#include <vector>

namespace standin {

// What a session-data import reads from its source before placing it: the source's rates and start,
// and its tracks in order with their clips and fades, in samples of the source's rate from time code
// zero.
struct ImportSource {
    struct Track {
        StandInTrack track; // name, kind, format and the source folder holding it
        std::vector<StandInClip> clips;
        std::vector<StandInFade> fades;
    };

    std::int64_t sampleRate = 48000;
    StandInTimecodeRate timecodeRate{};
    std::int64_t start = 0; // the source's start
    std::vector<Track> tracks;
    bool mediaMissing = false; // an AAF embeds nothing and some link names no file on disk

    // The audio tracks of an AAF file, read slot by slot with the stand-in's own AAF reading;
    // refuses a file it cannot read.
    static ImportSource fromAAF(const std::string& path);
    // The tracks of a session file of the host, folders included.
    static ImportSource fromSession(const StandInSession& session);
};

} // namespace standin
