#pragma once
#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Utils/WorkerPool.h"
#include "Morvane/Extraction/FFmpegRunner.h"
#include "Morvane/Session/TrackClip.h"

#include <asio/awaitable.hpp>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <vector>

namespace morvane {

// Cuts the samples each audio clip of a session plays out of its extracted essence file. Positions
// are at the session's sample rate; cuts are made at the essence file's own rate.
class AAFSessionTrimmer {
public:
    using TrimmedPaths = std::map<TrackClip, std::filesystem::path>;

    // One audio clip as the session document records it.
    struct Source {
        TrackClip key;                 // its place among the audio tracks
        std::filesystem::path essence; // the file it plays
        std::int64_t offset = 0;       // its first sample in that file
        std::int64_t length = 0;
        bool merged = false; // joined from several mobs: its own merged file holds it
    };

    AAFSessionTrimmer() = delete;

    // Cuts every eligible clip into `outputDir`, the cuts side by side: PCM files on `pool`, others
    // through ffmpeg. Without a session rate (none above 0) each file's own rate is taken. Only files
    // that exist after their cut are returned, keyed as their sources. Throws only when cancelled
    // (asio::error::operation_aborted), once every cut under way has stopped and left no file.
    static asio::awaitable<TrimmedPaths> trimClips(std::vector<Source> clips, std::int64_t sessionRate,
                                                   std::filesystem::path outputDir, FFmpegRunner ffmpeg,
                                                   kadro::Executor pool = kadro::WorkerPool::shared());

    // The sample rate in the header of a WAV (RIFF, RF64, BW64) or AIFF/AIFC file; nothing when
    // the file is none of these or its header cannot be read.
    static std::optional<std::int64_t> fileSampleRate(const std::filesystem::path& file);
};

} // namespace morvane
