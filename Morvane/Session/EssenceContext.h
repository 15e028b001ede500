#pragma once
#include "Morvane/Domain/AAFClipParser.h"
#include "Morvane/Domain/MobReferenceMaps.h"
#include "Morvane/Session/TrackClip.h"
#include <cstdint>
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

    // The clip's first sample in the file it plays as the document records it before any cut: 0 in
    // one of the merged files (keyed by place among all tracks), which holds the clip alone.
    std::int64_t sourceOffset(const AAFClipParser::Clip& clip, TrackClip place) const {
        return mergedFiles.count(place) ? 0 : clip.sourceIn;
    }

    bool operator==(const EssenceContext&) const = default;
};

} // namespace morvane
