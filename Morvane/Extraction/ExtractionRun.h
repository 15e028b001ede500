#pragma once
#include "KadroShared/Core/Async/Executor.h"
#include "Morvane/Extraction/FFmpegRunner.h"
#include "Morvane/Session/AAFSessionEngine.h"

#include <asio/awaitable.hpp>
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

    // The session document with "extraction_warnings". Reading and copying run on `pool`, ffmpeg
    // jobs side by side on the caller's executor; `engine` stays alive until the run ends. Throws when
    // the embedded essence or the linked media cannot be written into `outputDir`; per-file problems
    // only leave clips without a file. Cancelled, it stops every job (killing its tool) and throws
    // asio::error::operation_aborted; files finished before stay for the caller to discard.
    static asio::awaitable<nlohmann::json> extractJSON(const AAFSessionEngine& engine,
                                                       std::filesystem::path outputDir, bool trim,
                                                       FFmpegRunner ffmpeg, kadro::Executor pool);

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

    // The document as "session_data.json" writes it: pretty-printed, keys sorted, "/" as "\/".
    static std::string sessionFileText(const nlohmann::json& document);
};

} // namespace morvane
