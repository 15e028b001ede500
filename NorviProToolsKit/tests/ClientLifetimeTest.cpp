// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "NorviProToolsKit/Client/GRPCPTSLClient.h"
#include "NorviProToolsKit/Errors/PTSLError.h"

#include "KadroShared/Core/Async/MainExecutor.h"

#include <asio/io_context.hpp>
#include <gtest/gtest.h>

#include <thread>

using namespace norvi::protools;

namespace {

// Records on which thread the client released it.
class WatchedTransport final : public PTSLTransport {
public:
    explicit WatchedTransport(std::thread::id& releasedOn) : releasedOn_(releasedOn) {}
    ~WatchedTransport() override { releasedOn_ = std::this_thread::get_id(); }
    asio::awaitable<PTSLResponse> send(PTSLRequest) override {
        // Thrown when the result is awaited, not when send() is called, because the co_return
        // below, though never reached, makes this function a coroutine.
        throw PTSLError::notConnected();
        co_return PTSLResponse{};
    }
    kadro::AsyncQueue<PTSLResponse> stream(PTSLRequest) override { return {}; }

private:
    std::thread::id& releasedOn_;
};

} // namespace

TEST(ClientLifetime, ReleasedOffTheMainThreadTheClientEndsOnIt) {
    asio::io_context io;
    // Installed before the client is released, since the release on the other thread hands the
    // destruction to this executor.
    kadro::MainExecutor::install(io.get_executor());
    std::thread::id releasedOn;
    auto client = GRPCPTSLClient::make("127.0.0.1", 1, std::make_unique<WatchedTransport>(releasedOn), "",
                                       PTSLHeaderVersion::current());
    // The lambda holds the last reference, and join() makes sure it is gone before the check. A
    // default thread id there means the destructor hasn't run; io.run() then runs it on this
    // thread.
    std::thread([last = std::move(client)]() mutable { last.reset(); }).join();
    EXPECT_EQ(releasedOn, std::thread::id()) << "destroyed before the main thread ran";
    io.run();
    EXPECT_EQ(releasedOn, std::this_thread::get_id());
}
