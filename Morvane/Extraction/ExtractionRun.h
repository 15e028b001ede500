#pragma once
#include "KadroShared/Core/Async/Executor.h"
#include "Morvane/Extraction/FFmpegRunner.h"
#include "Morvane/Models/AAFSessionPayload.h"
#include "Morvane/Session/AAFSessionEngine.h"
#include "Morvane/Session/EssenceContext.h"
#include "Morvane/Session/SessionFacts.h"

#include <asio/awaitable.hpp>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

namespace morvane {

// One extraction of an opened AAF into an output folder: embedded essence, or else the linked
// media; merged clips joined; the session document built against those files; with trimming,
// the clips cut to their ranges and "session_data.json" written when any clip was cut.
class ExtractionRun {
public:
    static constexpr std::string_view sessionFileName = "session_data.json";

    ExtractionRun() = delete;

    // What a run leaves for its session document: the file's facts and tracks, the files written.
    struct Result {
        SessionFacts facts;
        std::vector<AAFClipParser::Track> tracks;
        EssenceContext essence;
        std::chrono::system_clock::time_point extractedAt;
        // The files the run set out to write and did not, with why.
        std::vector<AAFSessionPayload::WriteFailure> failures;
    };

    // Reading and copying run on `pool`, ffmpeg jobs side by side on the caller's executor; `engine`
    // stays alive until the run ends. Throws when the embedded essence or the linked media cannot be
    // written into `outputDir`; per-file problems only leave clips without a file. Cancelled, it stops
    // every job (killing its tool) and throws asio::error::operation_aborted; files finished before
    // stay for the caller to discard.
    static asio::awaitable<Result> run(const AAFSessionEngine& engine, std::filesystem::path outputDir,
                                       bool trim, FFmpegRunner ffmpeg, kadro::Executor pool);

    // The run's session document text with "extraction_warnings", and the record that decoding it gives
    // (with the run's write failures).
    static std::string documentText(const AAFSessionEngine& engine, const Result& result);
    static AAFSessionPayload payload(const AAFSessionEngine& engine, const Result& result);

    // Makes `folder` an empty folder for a run. What is there is replaced only when it is ours: an
    // empty folder (kept as it is), or anything inside the import temporary root (emptied). A
    // foreign file or non-empty folder is left untouched and refused with directory_not_empty.
    // Throws std::filesystem::filesystem_error.
    static void prepareOutputFolder(const std::filesystem::path& folder);

    // Removes everything in a folder that `prepareOutputFolder` made empty for a run that did not
    // finish, so it leaves no partial output.
    static void discardOutput(const std::filesystem::path& folder);

    // {"total_clips", "clips_without_essence"} over the audio clips of `tracks`; a clip lacks essence
    // when the file the document points it at (its cut file, else its essence) does not exist.
    static nlohmann::json extractionWarnings(const std::vector<AAFClipParser::Track>& tracks,
                                             const EssenceContext& context);

    // A document's text (pretty-printed, keys sorted) as "session_data.json" writes it: "/" as "\/".
    static std::string sessionFileText(const std::string& documentText);
};

} // namespace morvane
