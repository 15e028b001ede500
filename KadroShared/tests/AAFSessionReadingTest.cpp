/*
 * Checks the session-reading interface through an in-memory implementation, and the error type by
 * itself. A test fills a map from path to payload, calls the reader through a base-class
 * reference, and drives each returned coroutine to its end with a small helper that owns its own
 * io_context. The three reader operations go through one lookup, which counts the call and throws
 * for an unlisted path, so counting and failure work the same for all of them. The coroutines
 * start when they are awaited, so that exception surfaces from the helper and not from the call
 * that made the awaitable.
 */
#include "KadroShared/Core/Protocols/AAFSessionReading.h"

// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <gtest/gtest.h>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/io_context.hpp>

#include <map>

namespace kadro {
namespace {

// Serves payloads per path; a path it does not know has an export that does not decode.
class FakeSessionReader final : public AAFSessionReading {
public:
    std::map<std::filesystem::path, AAFSessionPayload> payloads;
    int reads = 0;

    // The path is taken by value, so the coroutine frame owns it however late the awaitable is
    // started.
    asio::awaitable<AAFSessionPayload> session(std::filesystem::path of) override { co_return find(of); }
    asio::awaitable<AAFSessionPayload> extractSession(std::filesystem::path of) override {
        // Works on a copy: the stored payload keeps its clips without extracted paths, and a later
        // session() still returns it unchanged.
        auto p = find(of);
        for (auto& t : p.tracks)
            for (auto& c : t.clips) c.extractedEssencePath = "/tmp/extract/" + c.name + ".wav";
        co_return p;
    }
    asio::awaitable<kadro::AAFCheckResult> check(std::filesystem::path file) override {
        // The payload is dropped; the lookup is made for its count and for its exception on an
        // unknown path.
        find(file);
        co_return kadro::AAFCheckResult{};
    }

private:
    AAFSessionPayload find(const std::filesystem::path& path) {
        ++reads;
        auto it = payloads.find(path);
        if (it == payloads.end()) throw AAFSessionReadingError::unexpectedExport("session_info: missing key");
        return it->second;
    }
};

// Runs one operation to its end on a fresh context.
template <class T> T run(asio::awaitable<T> op) {
    asio::io_context io;
    std::optional<T> result;
    std::exception_ptr failure;
    // The lambda captures nothing, because its closure is gone before the coroutine runs. What it
    // needs is passed as arguments: the operation is moved into the frame, and the two references
    // point at locals that outlive io.run().
    asio::co_spawn(
        io,
        [](asio::awaitable<T> op, std::optional<T>& result, std::exception_ptr& failure) -> asio::awaitable<void> {
            try {
                result = co_await std::move(op);
            } catch (...) {
                // asio::detached discards an exception that escapes the coroutine, so it is kept
                // here and rethrown to the caller after the run.
                failure = std::current_exception();
            }
        }(std::move(op), result, failure),
        asio::detached);
    io.run();
    if (failure) std::rethrow_exception(failure);
    // By now the coroutine has ended and set either the failure or the result, so the optional
    // holds a value here.
    return std::move(*result);
}

TEST(AAFSessionReading, FakeServesThroughTheInterface) {
    FakeSessionReader fake;
    AAFSessionPayload p;
    p.info.sampleRate = 48000;
    AAFSessionPayload::Clip clip;
    clip.name = "Dialog-01";
    p.tracks.push_back({.index = 0, .name = "A1", .originalAAFIndex = {}, .channelCount = {}, .channel = {},
                        .clips = {clip}});
    fake.payloads["/media/Reel1.aaf"] = p;
    AAFSessionReading& reader = fake;

    EXPECT_EQ(run(reader.session("/media/Reel1.aaf")), p);
    auto extracted = run(reader.extractSession("/media/Reel1.aaf"));
    EXPECT_EQ(extracted.tracks[0].clips[0].extractedEssencePath, "/tmp/extract/Dialog-01.wav");
    // A default-constructed check result reads as a warning, not as a pass.
    EXPECT_EQ(run(reader.check("/media/Reel1.aaf")).overall.status, kadro::OverallStatus::warning);
    EXPECT_EQ(fake.reads, 3); // every call reads the file again

    try {
        run(reader.session("/media/Other.aaf"));
        // Reached when no exception came; without it the test would pass silently.
        ADD_FAILURE() << "read an unknown file";
    } catch (const AAFSessionReadingError& e) {
        EXPECT_EQ(e, AAFSessionReadingError::unexpectedExport("session_info: missing key"));
        EXPECT_FALSE(e.parseError());
    }
}

// Two errors are equal when both case and detail match: the same case with tracks[0] and tracks[1]
// differs. what() puts a fixed prefix before the detail.
TEST(AAFSessionReadingError, EqualityByCaseAndDetail) {
    auto a = AAFSessionReadingError::unexpectedExport("tracks[0]: missing key");
    EXPECT_EQ(a, AAFSessionReadingError::unexpectedExport("tracks[0]: missing key"));
    EXPECT_NE(a, AAFSessionReadingError::unexpectedExport("tracks[1]: missing key"));
    EXPECT_EQ(a.errorCase(), AAFSessionReadingError::Case::unexpectedExport);
    EXPECT_STREQ(a.what(), "unexpected session export: tracks[0]: missing key");
}

} // namespace
} // namespace kadro
