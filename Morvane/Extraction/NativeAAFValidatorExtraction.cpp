// The facade's extraction operations.
#include "Morvane/NativeAAFValidator.h"

#include "KadroShared/Core/Async/RunOn.h"
#include "Morvane/Extraction/AAFEssenceExtractor.h"
#include "Morvane/Extraction/ExtractionRun.h"
#include "Morvane/Session/SessionJSON.h"

namespace morvane {

// The blocking form: it runs the whole extraction on the calling thread and returns the session as
// JSON text. A relative `to` is resolved against the working folder at the time of this call.
std::string NativeAAFValidator::extract(const std::filesystem::path& file, const std::filesystem::path& to,
                                        bool trim, std::optional<std::string> ffmpegPath,
                                        std::optional<std::string> ffprobePath) const {
    const auto engine = makeEngine(file); // nothing on disk is touched before the file opens
    const auto outputDir = std::filesystem::absolute(to);
    ExtractionRun::prepareOutputFolder(outputDir);
    const FFmpegRunner ffmpeg(std::move(ffmpegPath), std::move(ffprobePath));
    return SessionJSON::serialise(ExtractionRun::extractJSON(engine, outputDir, trim, ffmpeg));
}

// Blocks like extract, but returns the essence map itself rather than JSON and does not call
// prepareOutputFolder. The engine is a named local because the extractor is built from its parts
// and then reads its AAF, so it has to outlive both steps.
EssenceContext::EssenceMap
NativeAAFValidator::extractEmbeddedEssence(const std::filesystem::path& file, const std::filesystem::path& to,
                                           std::optional<std::string> ffmpegPath,
                                           std::optional<std::string> ffprobePath) const {
    const auto engine = makeEngine(file);
    const AAFEssenceExtractor extractor(engine.aaf().sharedCFB(), engine.fileURL(),
                                        std::filesystem::absolute(to),
                                        FFmpegRunner(std::move(ffmpegPath), std::move(ffprobePath)));
    return extractor.extractEmbedded(engine.aaf());
}

// Plain functions, not coroutines: the arguments are copied into the job while the caller's are
// alive, since the awaitable may start after a temporary argument is gone.
asio::awaitable<std::string> NativeAAFValidator::extract(const std::filesystem::path& file,
                                                         const std::filesystem::path& to, bool trim,
                                                         std::optional<std::string> ffmpegPath,
                                                         std::optional<std::string> ffprobePath,
                                                         kadro::Executor pool) const {
    // The job does not capture `this`, so this validator may be destroyed before the pool runs it;
    // a default-constructed one does the work. Paths are kept as given, so a relative one is
    // resolved when the job runs, not when it is queued.
    auto job = [file, to, trim, ffmpegPath = std::move(ffmpegPath), ffprobePath = std::move(ffprobePath)] {
        // Leaving out the pool argument is what selects the blocking overload.
        return NativeAAFValidator().extract(file, to, trim, ffmpegPath, ffprobePath);
    };
    return kadro::runOn(std::move(pool), std::move(job));
}

// Hands the blocking form to `pool` in the same way as the coroutine form of extract, with the map
// as the awaited result.
asio::awaitable<EssenceContext::EssenceMap> NativeAAFValidator::extractEmbeddedEssence(
    const std::filesystem::path& file, const std::filesystem::path& to, std::optional<std::string> ffmpegPath,
    std::optional<std::string> ffprobePath, kadro::Executor pool) const {
    auto job = [file, to, ffmpegPath = std::move(ffmpegPath), ffprobePath = std::move(ffprobePath)] {
        return NativeAAFValidator().extractEmbeddedEssence(file, to, ffmpegPath, ffprobePath);
    };
    return kadro::runOn(std::move(pool), std::move(job));
}

} // namespace morvane
