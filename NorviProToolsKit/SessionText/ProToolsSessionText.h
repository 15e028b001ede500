#pragma once
// The session-info text export read into sample times: header, clip list, track event tables and
// markers. Clip names and source paths are shared texts: the rows of one clip hold its clip-list
// entry's name and path rather than copies of them.
#include "KadroShared/Core/Utils/SharedText.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace norvi::protools {

struct ProToolsSessionText {
    // One clip-list row: the clip and the path chosen for its source file.
    struct ClipFile {
        kadro::SharedText clipName;
        kadro::SharedText sourceFile; // absolute path, or the bare file name when nothing better is known

        bool operator==(const ClipFile&) const = default;
    };

    // One event row of a track's table.
    struct Row {
        std::int64_t channel = 0;
        std::int64_t event = 0;
        kadro::SharedText clipName;
        std::int64_t startSample = 0;
        std::int64_t endSample = 0;
        std::int64_t durationSamples = 0;
        std::int64_t timestamp = 0; // user timestamp in samples; 0 when the row has none
        std::string state;
        std::optional<kadro::SharedText> sourceFile; // from the first clip-list entry of equal name

        bool operator==(const Row&) const = default;
    };

    struct Track {
        std::string name; // never empty
        std::string comments;
        std::string userDelay; // as written
        std::string state;
        std::vector<Row> rows;

        bool operator==(const Track&) const = default;
    };

    // One entry of the markers listing, its texts as written.
    struct Marker {
        std::int64_t number = 0;
        std::string location;      // in the export's time format
        std::string timeReference; // a sample count, or bars|beats for a marker in ticks
        std::string units;         // "Samples" or "Ticks"
        std::string name;          // may hold line breaks and tabs
        std::string trackName;     // the newer layout only: the ruler or track holding the marker
        std::string trackType;     // the newer layout only: "Ruler" or "Track"
        std::string comments;

        bool operator==(const Marker&) const = default;
    };

    std::string sessionPath;
    std::string sessionName;
    std::string sampleRate;
    std::string bitDepth;
    std::string sessionStartTimecode;
    std::string timecodeFormat;
    std::int64_t audioTrackCount = 0;
    std::int64_t audioClipCount = 0;
    std::int64_t audioFileCount = 0;
    std::vector<ClipFile> clipFiles;
    std::vector<Track> tracks;
    std::vector<Marker> markers;

    bool operator==(const ProToolsSessionText&) const = default;
};

} // namespace norvi::protools
