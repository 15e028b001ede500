/*
 * Opens an AAF file into an engine of its own and turns it into a session document, a session
 * record or a compact track list. The operations follow one chain: makeEngine, then the session
 * facts, then parseTracks with those facts and the mob maps, and lastly the output built from the
 * result. The overloads that take an executor run the same work as a job on the pool.
 */
#include "Morvane/Validator/NativeAAFValidator.h"

#include "KadroShared/Core/Async/RunOn.h"
#include "Morvane/CFB/CFBFileByteSource.h"
#include "Morvane/Models/AAFParseError.h"
#include "Morvane/Session/SessionDocument.h"
#include <asio/post.hpp>
#include <memory>

namespace morvane {

namespace {
// An opened file and what its session record is made from.
struct OpenedSession {
    explicit OpenedSession(const std::filesystem::path& file)
        : engine(NativeAAFValidator::makeEngine(file)), facts(engine.sessionFacts()),
          parsed(engine.parseTracks(facts, engine.mobMaps())) {}
    AAFSessionPayload payload() const { return SessionDocument(engine, facts, parsed).payload(); }

    // Declaration order is initialisation order: facts is read from engine and parsed needs both,
    // so moving a member up would use one not yet constructed.
    const AAFSessionEngine engine;
    const SessionFacts facts;
    const std::vector<AAFClipParser::Track> parsed;
};
} // namespace

AAFSessionEngine NativeAAFValidator::makeEngine(const std::filesystem::path& file) {
    std::shared_ptr<const CFBByteSource> source;
    try {
        // Only the opening of the bytes is inside the try. Building the CFBFile stays outside, or
        // its more specific errors would all turn into `truncated`.
        source = std::make_shared<CFBFileByteSource>(file);
    } catch (...) {
        throw morvane::AAFParseError::truncated();
    }
    AAFFile aaf(std::make_shared<const CFBFile>(std::move(source)));
    if (!aaf.hasAAFContent()) throw morvane::AAFParseError::notCFB();
    return AAFSessionEngine(std::move(aaf), file);
}

std::vector<AAFClipParser::Track> NativeAAFValidator::tracks(const AAFSessionEngine& engine) {
    auto facts = engine.sessionFacts();
    // The fallback changes this local copy of the facts only; the session forms pass the facts on
    // as they were read.
    if (facts.sampleRate <= 0) facts.sampleRate = 48000;
    return engine.parseTracks(facts, engine.mobMaps());
}

std::string NativeAAFValidator::sessionJSON(const std::filesystem::path& file) const {
    const auto engine = makeEngine(file);
    const auto facts = engine.sessionFacts();
    const auto parsed = engine.parseTracks(facts, engine.mobMaps());
    return SessionDocument(engine, facts, parsed).text();
}

AAFSessionPayload NativeAAFValidator::session(const std::filesystem::path& file) const {
    return OpenedSession(file).payload();
}

std::string NativeAAFValidator::tracksJSON(const std::filesystem::path& file) const {
    const auto engine = makeEngine(file);
    nlohmann::json list = nlohmann::json::array();
    for (const auto& track : tracks(engine))
        list.push_back({{"track_number", track.slotID},
                        {"name", track.name},
                        {"type", track.isVideo ? "video" : "audio"},
                        {"channel_count", track.channelCount},
                        {"clip_count", track.clips.size()}});
    // A braced list is evaluated left to right, so the size is taken before the list is moved
    // from; with the pairs swapped the count would be that of an emptied list.
    const nlohmann::json document = {{"track_count", list.size()}, {"tracks", std::move(list)}};
    // With the replace handler, invalid UTF-8 in a track name becomes U+FFFD instead of making
    // dump throw.
    return document.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The pool forms are plain functions, not coroutines: the path is copied into the job while the
// caller's argument is alive, since the awaitable may start after a temporary argument is gone.
asio::awaitable<std::string> NativeAAFValidator::sessionJSON(const std::filesystem::path& file,
                                                             kadro::Executor pool) const {
    // The job makes its own validator, so `this` is not captured and need not outlive the call.
    auto job = [file] { return NativeAAFValidator().sessionJSON(file); };
    return kadro::runOn(std::move(pool), std::move(job));
}

asio::awaitable<AAFSessionPayload> NativeAAFValidator::session(const std::filesystem::path& file,
                                                               kadro::Executor pool) const {
    // The opened file takes milliseconds to free: the pool frees it while the caller goes on.
    auto job = [file, pool] {
        auto opened = std::make_unique<const OpenedSession>(file);
        AAFSessionPayload payload = opened->payload();
        // The handler's body is empty because destroying its capture is the work. If payload()
        // throws, this line is not reached and the file is freed inside the job.
        asio::post(pool, [freed = std::move(opened)] {});
        return payload;
    };
    return kadro::runOn(std::move(pool), std::move(job));
}

asio::awaitable<std::string> NativeAAFValidator::tracksJSON(const std::filesystem::path& file,
                                                            kadro::Executor pool) const {
    auto job = [file] { return NativeAAFValidator().tracksJSON(file); };
    return kadro::runOn(std::move(pool), std::move(job));
}

} // namespace morvane
