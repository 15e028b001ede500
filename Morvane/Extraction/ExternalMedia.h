#pragma once
#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Utils/WorkerPool.h"
#include "Morvane/Domain/MobReferenceMaps.h"
#include "Morvane/Extraction/ExtractionFailures.h"
#include "Morvane/Extraction/FFmpegRunner.h"
#include "Morvane/Extraction/RecursiveFileIndex.h"
#include "Morvane/ObjectModel/AAFFile.h"

#include <asio/awaitable.hpp>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace morvane {

// The media that an AAF's source mobs link to: found on disk through their locators and brought
// into the output folder as "ext_" files. Only regular WAV, AIFF and MXF files are ever read
// (see LinkedMediaFile); relative locators resolve against the AAF's folder.
class ExternalMedia {
public:
    using EssenceMap = std::unordered_map<std::string, std::filesystem::path>;
    using SampleRange = std::pair<std::int64_t, std::int64_t>;
    using TrimRanges = std::unordered_map<std::string, std::vector<SampleRange>>;

    // A file it does not write is noted in `failures`, when given.
    ExternalMedia(std::filesystem::path aafURL, std::filesystem::path outputDir, FFmpegRunner ffmpeg,
                  std::shared_ptr<ExtractionFailures> failures = nullptr);

    // Resolves every source mob's locators and converts (MXF) or copies the files it finds, each
    // file once however many mobs share it. With `trimRanges` (session samples at `sampleRate`)
    // a file is cut to end at the last sample its matched clips use; positions in it stay those of
    // the source. Integer-PCM WAV and AIFF files are cut by copying their bytes (keeping their bit
    // depth), others through ffmpeg. Returns mob ID text to output file, for outputs that exist, and to
    // an empty path for media that opens but whose output could not be written. The
    // search, the copies and the PCM cuts run on `pool`, conversions and other cuts through ffmpeg,
    // side by side; `aaf` and `maps` stay alive until the run ends. Throws
    // std::filesystem::filesystem_error when the output folder cannot be made, and
    // asio::error::operation_aborted when cancelled, once every job under way has stopped and left
    // no file.
    asio::awaitable<EssenceMap> bringIn(const AAFFile& aaf, const MobReferenceMaps& maps,
                                        std::set<std::string> clipMobIDs,
                                        std::optional<TrimRanges> trimRanges, std::int64_t sampleRate,
                                        kadro::Executor pool = kadro::WorkerPool::shared()) const;

    // Where the media a locator names lies now: its own path, the path without its first folder,
    // its name next to the AAF and in the usual media folders there, then `index` (or a bounded
    // walk of the AAF's folder without one). Only acceptable media files count.
    static std::optional<std::filesystem::path> resolveLocatorURL(const std::string& locator,
                                                                  const std::filesystem::path& aafURL,
                                                                  RecursiveFileIndex* index);
    // "%xx" escapes decoded bytewise; malformed escapes stay as written.
    static std::string percentDecode(std::string_view text);
    // The clip mob ID for a source mob ID: itself, else the same ID with its last 32-bit group
    // moved by -1, -2, +1, +2, in that order.
    static std::optional<std::string> matchClipMobID(const std::string& sourceMobID,
                                                      const std::set<std::string>& clipMobIDs);
    // "ext_" + the sanitized stem + "." + the lower-cased extension; "wav" for MXF and for
    // re-encoded (trimmed) files.
    static std::string outputName(const std::filesystem::path& source, bool producesWAV);

private:
    // One linked file to bring in, shared by every mob whose locator leads to it.
    struct ExternalFile {
        std::filesystem::path source;        // links resolved
        std::optional<std::int64_t> usedEnd; // last used sample + 1, in session samples, when trimming
        bool isMXF = false;
        std::filesystem::path output;
    };
    // The files the source mobs lead to, and (mob ID text, file) pairs in the order they apply.
    struct Sources {
        std::vector<ExternalFile> files;
        std::vector<std::pair<std::string, std::size_t>> records;
    };

    Sources findSources(const AAFFile& aaf, const MobReferenceMaps& maps, const std::set<std::string>& clipMobIDs,
                        const TrimRanges* trimRanges) const;
    void nameOutputs(std::vector<ExternalFile>& files) const;
    // Converts, cuts or copies one file to its output; true when the output exists.
    asio::awaitable<bool> bringOne(const ExternalFile& file, std::int64_t sampleRate,
                                   kadro::Executor pool) const;
    static std::optional<std::filesystem::path> findFileRecursive(const std::string& name,
                                                                  const std::filesystem::path& under, int maxDepth);

    std::filesystem::path aafURL_;
    std::filesystem::path outputDir_;
    FFmpegRunner ffmpeg_;
    std::shared_ptr<ExtractionFailures> failures_;
};

} // namespace morvane
