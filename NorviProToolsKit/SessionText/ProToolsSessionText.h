#pragma once
// The session-info text export read into sample times: header, clip list and track event tables.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace norvi::protools {

struct ProToolsSessionText {
    // One clip-list row: the clip and the path chosen for its source file.
    struct ClipFile {
        std::string clipName;
        std::string sourceFile; // absolute path, or the bare file name when nothing better is known

        bool operator==(const ClipFile&) const = default;
    };

    // One event row of a track's table.
    struct Row {
        std::int64_t channel = 0;
        std::int64_t event = 0;
        std::string clipName;
        std::int64_t startSample = 0;
        std::int64_t endSample = 0;
        std::int64_t durationSamples = 0;
        std::int64_t timestamp = 0; // user timestamp in samples; 0 when the row has none
        std::string state;
        std::optional<std::string> sourceFile; // from the first clip-list entry of equal name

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

    bool operator==(const ProToolsSessionText&) const = default;
};

} // namespace norvi::protools
