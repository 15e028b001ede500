#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace norvi::protools {

// One clip of the open session's arrangement, its times in seconds.
struct SessionClipImport {
    std::filesystem::path fileURL;  // the audio file the clip plays
    double startTime = 0;           // on the timeline
    std::optional<double> duration; // never below 0; absent when the text gives no length
    double sourceStart = 0;         // where the clip starts inside its file
    std::string clipName;

    bool operator==(const SessionClipImport&) const = default;
};

} // namespace norvi::protools
