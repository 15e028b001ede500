#pragma once
#include "Morvane/Domain/MobReferenceMaps.h"
#include "Morvane/Session/TrackClip.h"
#include <filesystem>
#include <map>
#include <string>
#include <unordered_map>

namespace morvane {

// What an extraction run hands to the session document: the files it wrote and how mobs relate.
struct EssenceContext {
    using EssenceMap = std::unordered_map<std::string, std::filesystem::path>;

    EssenceMap essenceMap;                                  // mob ID text to the file written for it
    std::string outputDirPath;                              // the run's output folder
    MobReferenceMaps refs;                                  // built once from the file's mobs
    std::map<TrackClip, std::filesystem::path> mergedFiles; // files joining the pieces of merged clips
    // Files of clips' ranges alone, cut from their essence; keyed by place among the audio tracks.
    std::map<TrackClip, std::filesystem::path> cutFiles;

    bool operator==(const EssenceContext&) const = default;
};

} // namespace morvane
