#pragma once
#include "KadroShared/Core/Async/CancelToken.h"
#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Utils/WorkerPool.h"
#include "Morvane/CFB/CFBFile.h"
#include "Morvane/Domain/AAFClipParser.h"
#include "Morvane/Domain/MobReferenceMaps.h"
#include "Morvane/Extraction/ExtractionFailures.h"
#include "Morvane/Extraction/FFmpegRunner.h"
#include "Morvane/ObjectModel/AAFFile.h"
#include "Morvane/Session/EssenceContext.h"
#include "Morvane/Session/TrackClip.h"

#include <asio/awaitable.hpp>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace morvane {

// Turns the audio of an AAF into files in an output folder: the essence the container embeds,
// the linked media it points to, and one joined file per clip made of several source pieces.
// A per-file problem drops that file and is noted in failures(), which copies share; only the output
// folder, and an embedded essence file that cannot be written, are thrown. An immutable value, copied freely. Embedded
// essence is copied on the caller's thread (a worker's); the other operations are coroutines whose
// ffmpeg jobs run side by side, and which stop every job, leaving no file of it, when cancelled.
class AAFEssenceExtractor {
public:
    using TrackClip = morvane::TrackClip;
    // Mob ID text to the file written for it.
    using EssenceMap = EssenceContext::EssenceMap;
    using MergedFiles = std::map<TrackClip, std::filesystem::path>;
    // (first sample, sample count) for merged pieces; (source in, source out) for trim ranges.
    using SampleRange = std::pair<std::int64_t, std::int64_t>;
    // Clip mob ID text to the source range of every clip that uses it, in session samples.
    using TrimRanges = std::unordered_map<std::string, std::vector<SampleRange>>;

    AAFEssenceExtractor(std::shared_ptr<const CFBFile> cfb, std::filesystem::path fileURL,
                        std::filesystem::path outputDir, FFmpegRunner ffmpeg);

    const CFBFile& cfb() const { return *cfb_; }
    const std::filesystem::path& fileURL() const { return fileURL_; }
    const std::filesystem::path& outputDir() const { return outputDir_; }
    const FFmpegRunner& ffmpeg() const { return ffmpeg_; }
    // The files its operations set out to write and did not, with why.
    const ExtractionFailures& failures() const { return *failures_; }

    // Every file below is complete on disk once written; the output folder's names reach the disk
    // when the caller flushes it after its last file (OutputFile::flushFolder).

    // Writes every embedded essence stream as "essence_%03d_<mob ID prefix>.wav": a RIFF or FORM
    // stream unchanged, raw PCM behind a WAV header made from its mob's descriptor. Records each
    // file under its mob ID text and, for full-length IDs, the IDs 2 above and 2 below. Throws
    // std::filesystem::filesystem_error when the folder cannot be made or a file not written.
    // Cancelling `cancel` stops the copy with asio::error::operation_aborted and removes the files
    // this call wrote.
    EssenceMap extractEmbedded(const AAFFile& aaf, const kadro::CancelToken& cancel = {}) const;

    // Joins the used ranges of the pieces of every merged clip into
    // "essence_merged_%03d_<sanitized clip name>.wav". A clip gets a file only when every piece
    // resolves to a file and ffmpeg succeeds. The arguments stay alive until the run ends. Throws
    // only when cancelled (asio::error::operation_aborted), leaving none of its files.
    asio::awaitable<MergedFiles> mergedClipFiles(const std::vector<AAFClipParser::Track>& tracks,
                                                 const EssenceMap& essenceMap,
                                                 const MobReferenceMaps& maps) const;

    // Finds the media that the source mobs' locators name and brings them in as "ext_" files: MXF
    // converted to WAV, other media copied, or cut to end at the last sample the clips use when
    // `trimToUsage` (positions stay those of the source). `sampleRate` is the session's rate, the
    // rate of `trimRanges`. Only outputs that exist after their job are recorded: under the source
    // mob's ID, the mobs that lead to it and its matched clip mob ID. Throws
    // std::filesystem::filesystem_error only when the output folder cannot be made (see
    // ExternalMedia::bringIn, which this runs with `pool`).
    asio::awaitable<EssenceMap> extractExternal(const AAFFile& aaf, const MobReferenceMaps& maps,
                                                std::set<std::string> clipMobIDs, bool trimToUsage,
                                                TrimRanges trimRanges, std::int64_t sampleRate,
                                                kadro::Executor pool = kadro::WorkerPool::shared()) const;

    // The file that plays mob `mobID`, by the session engine's mob lookup.
    static std::optional<std::filesystem::path> resolveMobToFile(const std::string& mobID,
                                                                 const EssenceMap& essenceMap,
                                                                 const MobReferenceMaps& maps,
                                                                 std::int64_t neededSamples);
    // The mob ID text whose last 32-bit hexadecimal group is `delta` away (modulo 2^32); nothing
    // for texts under 64 characters or without a hexadecimal tail.
    static std::optional<std::string> offsetMobID(const std::string& mobID, std::int32_t delta);
    // Letters, numbers, "_", "-" and "." stay; every other character becomes one "_".
    static std::string sanitize(std::string_view text);

private:
    std::shared_ptr<const CFBFile> cfb_;
    std::filesystem::path fileURL_;
    std::filesystem::path outputDir_;
    FFmpegRunner ffmpeg_;
    std::shared_ptr<ExtractionFailures> failures_;
};

} // namespace morvane
