#pragma once
#include "KadroShared/Core/Async/CancelToken.h"
#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Utils/WorkerPool.h"
#include "Morvane/Automation/AAFAutomationReport.h"
#include "Morvane/Extraction/ExtractionRun.h"
#include "Morvane/Models/AAFSessionPayload.h"
#include "Morvane/Session/AAFSessionEngine.h"
#include "Morvane/Validator/AAFValidating.h"
#include <asio/awaitable.hpp>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace morvane {

// The entry point for reading an AAF file. Stateless: every operation opens the file anew into
// its own engine. A file that cannot be read as AAF raises `morvane::AAFParseError`; nothing is written.
class NativeAAFValidator final : public AAFValidating {
public:
    NativeAAFValidator() = default;

    // The file check, on the shared worker pool (or on `pool`). A file that is not a usable AAF gives a
    // degraded result; a file that cannot be opened or a damaged compound file throws.
    asio::awaitable<morvane::AAFCheckResult> check(std::filesystem::path file) const override;
    asio::awaitable<morvane::AAFCheckResult> check(std::filesystem::path file,
                                                   AAFCheckRun::Progress progress) const override;
    asio::awaitable<morvane::AAFCheckResult> check(std::filesystem::path file, AAFCheckRun::Progress progress,
                                                   kadro::Executor pool) const;

    // The session document (pretty-printed, keys sorted, "/" unescaped), without extracting audio.
    std::string sessionJSON(const std::filesystem::path& file) const;
    // The record that decoding the session document gives, made without its text.
    AAFSessionPayload session(const std::filesystem::path& file) const;
    // {"track_count": n, "tracks": [...]}, compact, keys sorted.
    std::string tracksJSON(const std::filesystem::path& file) const;

    // The same, run on `pool` (the shared worker pool) and resumed on the caller's executor.
    asio::awaitable<std::string> sessionJSON(const std::filesystem::path& file, kadro::Executor pool) const;
    asio::awaitable<std::string> tracksJSON(const std::filesystem::path& file, kadro::Executor pool) const;
    asio::awaitable<AAFSessionPayload> session(const std::filesystem::path& file, kadro::Executor pool) const;

    // Clip gain and volume and pan automation of the timeline; its JSON is pretty-printed with keys
    // sorted and "/" unescaped. `notCFB` when the file has no composition; JSON fails with
    // AAFAutomationEncodingError for a gain that is not finite. The awaitable forms run on `pool`
    // and keep their own copy of the path.
    AAFAutomationReport automation(const std::filesystem::path& file) const;
    std::string automationJSON(const std::filesystem::path& file) const;
    asio::awaitable<AAFAutomationReport> automation(std::filesystem::path file, kadro::Executor pool) const;
    asio::awaitable<std::string> automationJSON(std::filesystem::path file, kadro::Executor pool) const;

    // Extraction. `extract` opens `file`, makes `to` an empty folder (only when it is absent,
    // empty, or inside the import temporary root), writes the clips' audio there (trimmed to their
    // ranges when `trim`, with "session_data.json" when any clip was cut) and returns the session
    // document with "extraction_warnings". `extractEmbeddedEssence` writes only the embedded
    // essence into `to`, keeping what is there, and returns mob ID text to file. Absent tool paths
    // are looked up. Both are coroutines on the caller's executor that read and copy on `pool` and run
    // ffmpeg there side by side, within the process-wide bound on running tools; they keep their own
    // copies of the arguments. Cancelling `token` or the awaiting coroutine kills and reaps every tool
    // still running, removes what the call wrote, and ends it with asio::error::operation_aborted.
    asio::awaitable<std::string> extract(std::filesystem::path file, std::filesystem::path to, bool trim,
                                         std::optional<std::string> ffmpegPath,
                                         std::optional<std::string> ffprobePath,
                                         kadro::CancelToken token = {},
                                         kadro::Executor pool = kadro::WorkerPool::shared()) const;
    // The same extraction, its document handed over as the record that decoding its text gives.
    asio::awaitable<AAFSessionPayload> extractSession(std::filesystem::path file, std::filesystem::path to, bool trim,
                                                      std::optional<std::string> ffmpegPath,
                                                      std::optional<std::string> ffprobePath,
                                                      kadro::CancelToken token = {},
                                                      kadro::Executor pool = kadro::WorkerPool::shared()) const;
    asio::awaitable<EssenceContext::EssenceMap>
    extractEmbeddedEssence(std::filesystem::path file, std::filesystem::path to,
                           std::optional<std::string> ffmpegPath, std::optional<std::string> ffprobePath,
                           kadro::CancelToken token = {},
                           kadro::Executor pool = kadro::WorkerPool::shared()) const;

    // Opens `file` as an AAF: `truncated` when it cannot be opened, the container's errors as
    // they come, `notCFB` for a compound file without an AAF header.
    static AAFSessionEngine makeEngine(const std::filesystem::path& file);
    // The tracks of the engine's timeline at the session rate (48000 Hz when that is not positive).
    static std::vector<AAFClipParser::Track> tracks(const AAFSessionEngine& engine);

    // An extraction's run with the engine its document is written from.
    struct Extracted {
        std::shared_ptr<const AAFSessionEngine> engine;
        ExtractionRun::Result run;
    };

private:
    static asio::awaitable<Extracted> extracted(std::filesystem::path file, std::filesystem::path to,
                                                bool trim, std::optional<std::string> ffmpegPath,
                                                std::optional<std::string> ffprobePath,
                                                kadro::CancelToken token, kadro::Executor pool);
};

} // namespace morvane
