// The facade's extraction operations.
#include "Morvane/Validator/NativeAAFValidator.h"

#include "KadroShared/Core/Async/RunOn.h"
#include "KadroShared/Core/Async/WithCancelToken.h"
#include "Morvane/Extraction/AAFEssenceExtractor.h"
#include "Morvane/Extraction/ExtractionCancelled.h"
#include "Morvane/Extraction/OutputFile.h"
#include "Morvane/Extraction/ExtractionRun.h"
#include "Morvane/Session/SessionDocument.h"

#include <asio/error.hpp>
#include <system_error>

namespace morvane {

namespace fs = std::filesystem;

namespace {

// Opens the file and prepares the folder on the pool, then runs the extraction. The engine is
// shared because the result carries it out of this frame: the document is made from it later.
asio::awaitable<NativeAAFValidator::Extracted> extractRun(fs::path file, fs::path to, bool trim,
                                                          FFmpegRunner ffmpeg, kadro::Executor pool) {
    // Resolved once, before the first suspension, so that preparing, extracting and discarding
    // name the same folder even if the working directory changes meanwhile.
    const auto outputDir = fs::absolute(to);
    // The job refers to this frame's locals, which holds only because the frame waits for it at
    // the co_await below.
    auto opening = kadro::runOn(pool, [&] {
        auto engine =
            NativeAAFValidator::makeEngine(file); // nothing on disk is touched before the file opens
        ExtractionRun::prepareOutputFolder(outputDir);
        return std::make_shared<const AAFSessionEngine>(std::move(engine));
    });
    const auto engine = co_await std::move(opening);
    // Opening and preparing lie outside the try on purpose: a folder that prepareOutputFolder
    // refused may hold other files and must not reach discardOutput.
    std::exception_ptr failure;
    try {
        auto extracting = ExtractionRun::run(*engine, outputDir, trim, std::move(ffmpeg), pool);
        auto run = co_await std::move(extracting);
        co_return NativeAAFValidator::Extracted{engine, std::move(run)};
    } catch (...) {
        failure = std::current_exception();
    }
    // Every job has ended by now; what a cancelled run finished goes too.
    if (isCancellation(failure)) ExtractionRun::discardOutput(outputDir);
    // A failure that is not a cancellation is passed on without discarding the folder here.
    std::rethrow_exception(failure);
}

// What `make` makes on the pool of the extraction's result, once it has run.
template <class Made, class Make>
asio::awaitable<Made> madeOnPool(asio::awaitable<NativeAAFValidator::Extracted> extracting, kadro::Executor pool,
                                 Make make) {
    // `done` stays in this frame until the second job has ended, which keeps the engine and the
    // run that the job refers to alive.
    const auto done = co_await std::move(extracting);
    auto making = kadro::runOn(std::move(pool), [&done, make] { return make(*done.engine, done.run); });
    co_return co_await std::move(making);
}

} // namespace

asio::awaitable<std::string> NativeAAFValidator::extract(fs::path file, fs::path to, bool trim,
                                                         std::optional<std::string> ffmpegPath,
                                                         std::optional<std::string> ffprobePath,
                                                         kadro::CancelToken token,
                                                         kadro::Executor pool) const {
    // `pool` is copied into both arguments, not moved: function arguments are evaluated in no
    // fixed order, so a move in one could leave the other an empty executor.
    auto made = madeOnPool<std::string>(extracted(std::move(file), std::move(to), trim, std::move(ffmpegPath),
                                                  std::move(ffprobePath), std::move(token), pool),
                                        pool, &ExtractionRun::documentText);
    co_return co_await std::move(made);
}

asio::awaitable<AAFSessionPayload> NativeAAFValidator::extractSession(fs::path file, fs::path to, bool trim,
                                                                      std::optional<std::string> ffmpegPath,
                                                                      std::optional<std::string> ffprobePath,
                                                                      kadro::CancelToken token,
                                                                      kadro::Executor pool) const {
    // Differs from `extract` only in its last step, where `payload` makes the record instead of
    // the text.
    auto made = madeOnPool<AAFSessionPayload>(extracted(std::move(file), std::move(to), trim, std::move(ffmpegPath),
                                                        std::move(ffprobePath), std::move(token), pool),
                                              pool, &ExtractionRun::payload);
    co_return co_await std::move(made);
}

asio::awaitable<NativeAAFValidator::Extracted>
NativeAAFValidator::extracted(fs::path file, fs::path to, bool trim, std::optional<std::string> ffmpegPath,
                              std::optional<std::string> ffprobePath, kadro::CancelToken token,
                              kadro::Executor pool) {
    FFmpegRunner ffmpeg(std::move(ffmpegPath), std::move(ffprobePath));
    // The token covers opening, preparing and extracting. Making the document follows later, in
    // madeOnPool.
    auto running = kadro::withCancelToken(std::move(token), extractRun(std::move(file), std::move(to), trim,
                                                                       std::move(ffmpeg), std::move(pool)));
    co_return co_await std::move(running);
}

// The whole operation is one pool job without ExtractionRun, so the folder is not prepared first
// and no session document is made.
asio::awaitable<EssenceContext::EssenceMap>
NativeAAFValidator::extractEmbeddedEssence(fs::path file, fs::path to, std::optional<std::string> ffmpegPath,
                                           std::optional<std::string> ffprobePath, kadro::CancelToken token,
                                           kadro::Executor pool) const {
    // A job that starts before the cancellation reaches it could finish: one cancelled already never starts.
    if (token.isCancelled()) throw std::system_error(asio::error::operation_aborted);
    FFmpegRunner ffmpeg(std::move(ffmpegPath), std::move(ffprobePath));
    auto job = [file = std::move(file), to = std::move(to),
                ffmpeg = std::move(ffmpeg)](kadro::CancelToken cancel) {
        // Opening comes first: a file that is not an AAF throws before the extractor exists.
        const auto engine = makeEngine(file);
        const AAFEssenceExtractor extractor(engine.aaf().sharedCFB(), engine.fileURL(), fs::absolute(to),
                                            ffmpeg);
        auto written = extractor.extractEmbedded(engine.aaf(), cancel);
        // The folder is flushed only when the map has entries; with no embedded essence written,
        // the empty map is returned as it is.
        if (!written.empty()) OutputFile::flushFolder(extractor.outputDir());
        return written;
    };
    // The job polls or passes on `cancel`, the token handed to it when it runs, while the caller's
    // `token` is tied to the awaitable around it. Both are needed for a cancellation to reach work
    // already started.
    auto running = kadro::withCancelToken(std::move(token), kadro::runOn(std::move(pool), std::move(job)));
    co_return co_await std::move(running);
}

} // namespace morvane
