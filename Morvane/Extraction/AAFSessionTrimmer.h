#pragma once
#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Async/WorkerPool.h"
#include "Morvane/Extraction/FFmpegRunner.h"
#include "Morvane/Session/TrackClip.h"

#include <asio/awaitable.hpp>
#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

namespace morvane {

// Cuts the samples each clip of a session document plays out of its extracted essence file, and
// points the clips at the cut files. Positions in the document are at the session's sample rate;
// cuts are made at the essence file's own rate.
class AAFSessionTrimmer {
public:
    using TrimmedPaths = std::map<TrackClip, std::filesystem::path>;

    AAFSessionTrimmer() = delete;

    // Cuts every eligible clip into `outputDir`, the cuts side by side: PCM files on `pool`, others
    // through ffmpeg. Only files that exist after their cut are returned, keyed by (track, clip)
    // position in the document. Throws only when cancelled (asio::error::operation_aborted), once
    // every cut under way has stopped and left no file.
    static asio::awaitable<TrimmedPaths> trimClips(nlohmann::json session, std::filesystem::path outputDir,
                                                   FFmpegRunner ffmpeg,
                                                   kadro::Executor pool = kadro::WorkerPool::shared());

    // Points the trimmed clips at their files with offset 0 and marks the session as trimmed.
    static void updateSession(nlohmann::json& session, const TrimmedPaths& trimmedPaths);

    // The list of objects under `key` of a document object, the way the trimmer reads "tracks" and
    // "clips"; anything else, a list holding other values too, reads as an empty list.
    static const nlohmann::json& objectList(const nlohmann::json& object, const char* key);

    // The sample rate in the header of a WAV (RIFF, RF64, BW64) or AIFF/AIFC file; nothing when
    // the file is none of these or its header cannot be read.
    static std::optional<std::int64_t> fileSampleRate(const std::filesystem::path& file);
};

} // namespace morvane
