#pragma once
// A daemon socket server on its own thread under scratch roots, and a scripted router for it.
#include "NorviQuillonKit/QuillonDaemon/QuillonDaemon.h"
#include "NorviQuillonKit/QuillonDaemon/QuillonDaemonError.h"
#include "NorviQuillonKit/QuillonTesting/PanelTestClient.h"

#include "KadroShared/Core/Async/OneShot.h"
#include "KadroShared/Core/Platform/PlatformFolders.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <asio/bind_cancellation_slot.hpp>
#include <asio/co_spawn.hpp>
#include <asio/use_future.hpp>
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <asio/use_future.hpp>
#include <atomic>
#include <future>
#include <map>
#include <mutex>
#include <thread>

namespace quillon::testing {

// Application opcodes the scripted router knows.
namespace TestCommand {
inline constexpr PanelOpcode echo{0x10};     // returns the payload
inline constexpr PanelOpcode gated{0x11};    // waits for its gate; cancellable
inline constexpr PanelOpcode stubborn{0x12}; // waits for its gate, ignoring cancellation
inline constexpr PanelOpcode progress{0x13}; // reports (5,10) (3,10) (5,10) (1,0) (11,10), returns empty
inline constexpr PanelOpcode refuse{0x14};   // throws QuillonDaemonError::refused("refused", payload as text)
inline constexpr PanelOpcode crash{0x15};    // throws a plain runtime error
inline constexpr PanelOpcode sized{0x16};    // returns as many zero bytes as the payload's text says
} // namespace TestCommand

class ScriptedRouter : public PanelDaemonRouter {
public:
    asio::awaitable<Bytes> route(PanelOpcode opcode, std::uint64_t requestID, Bytes payload,
                                 Progress progress) override {
        if (opcode == TestCommand::echo) co_return payload;
        // The gate is a named local: its wait refers to it until it ends.
        auto opened = gate(requestID);
        if (opcode == TestCommand::gated) {
            auto wait = opened.wait();
            co_return co_await std::move(wait);
        }
        if (opcode == TestCommand::stubborn) {
            // Shielded from the request's cancellation: it finishes when its gate opens.
            auto wait = opened.wait();
            auto shielded = asio::bind_cancellation_slot(asio::cancellation_slot(), asio::use_awaitable);
            co_return co_await asio::co_spawn(co_await asio::this_coro::executor, std::move(wait), shielded);
        }
        if (opcode == TestCommand::progress) {
            for (auto [completed, total] : {std::pair{5, 10}, {3, 10}, {5, 10}, {1, 0}, {11, 10}}) {
                auto report = progress(PanelProgress{std::uint64_t(completed), std::uint64_t(total), {}});
                co_await std::move(report);
            }
            co_return Bytes{};
        }
        if (opcode == TestCommand::refuse)
            throw QuillonDaemonError::refused("refused", std::string(payload.begin(), payload.end()));
        if (opcode == TestCommand::sized)
            co_return Bytes(std::stoull(std::string(payload.begin(), payload.end())));
        throw std::runtime_error("boom");
    }

    asio::awaitable<void> cancel(std::uint64_t requestID) override {
        std::lock_guard lock(mutex_);
        cancelled_.push_back(requestID);
        co_return;
    }

    asio::awaitable<void> shutdownWhenIdle() override {
        shutdownCalls_++;
        auto wait = shutdownGate_.wait();
        co_await std::move(wait);
    }

    kadro::OneShot<Bytes> gate(std::uint64_t id) {
        std::lock_guard lock(mutex_);
        return gates_[id];
    }
    std::vector<std::uint64_t> cancelled() {
        std::lock_guard lock(mutex_);
        return cancelled_;
    }
    void openShutdown() { shutdownGate_.resume(true); }
    int shutdownCalls() const { return shutdownCalls_; }

private:
    std::mutex mutex_;
    std::map<std::uint64_t, kadro::OneShot<Bytes>> gates_;
    std::vector<std::uint64_t> cancelled_;
    kadro::OneShot<bool> shutdownGate_;
    std::atomic<int> shutdownCalls_{0};
};

inline PanelDaemonPackaging testPackaging() {
    return PanelDaemonPackaging("quillon-test", "Quillon Test", "com.kadro.tests.helper", "quillon-test",
                                "com.kadro.tests", "quillon-test.sock");
}

// Scratch roots for one test; the daemon's paths resolve inside them.
struct ScratchRoots {
    kadro::testing::ScratchFolder folder;
    kadro::ScopedPlatformFolders roots{{folder / "support", folder / "tmp", {}}};
    PanelPaths paths{testPackaging()};
};

class DaemonServerHarness : public ScratchRoots {
public:
    static QuillonDaemon::Limits daemonLimits() { return {8, 64 * 1024 * 1024, "1.0.0", 8}; }

    explicit DaemonServerHarness(
        std::shared_ptr<PanelDaemonRouter> router = std::make_shared<ScriptedRouter>(),
        PanelCapabilities capabilities = QuillonDaemon::capabilities,
        QuillonDaemon::Limits limits = daemonLimits(),
        std::shared_ptr<kadro::Clock> clock = kadro::ContinuousClock::shared())
        : router_(std::move(router)) {
        server = QuillonDaemon::makeServer(io.get_executor(), paths, router_, capabilities, std::move(limits),
                                           std::move(clock));
        asio::co_spawn(io, server->run(), [this](std::exception_ptr) { loopEnded.set_value(); });
        thread_ = std::thread([this] { io.run(); });
    }
    ~DaemonServerHarness() {
        auto stopped = asio::co_spawn(io, server->stop(), asio::use_future);
        stopped.wait_for(std::chrono::seconds(5));
        loopEndedFuture.wait_for(std::chrono::seconds(5));
        io.stop();
        thread_.join();
    }

    ScriptedRouter& scripted() { return static_cast<ScriptedRouter&>(*router_); }
    // Reads fail after `readTimeout`: a guard against a hang, not a limit on speed.
    std::unique_ptr<PanelTestClient> client(std::chrono::milliseconds readTimeout = std::chrono::seconds(5)) const {
        return std::make_unique<PanelTestClient>(server->socketURL(), readTimeout);
    }
    // A client past its handshake.
    std::unique_ptr<PanelTestClient>
    established(PanelCapabilities capabilities = PanelTestClient::allCapabilities,
                std::chrono::milliseconds readTimeout = std::chrono::seconds(5)) const {
        auto c = client(readTimeout);
        c->handshake(capabilities);
        return c;
    }
    // Runs `operation` on the server's context and waits for its result.
    template <class T> T call(asio::awaitable<T> operation) {
        return asio::co_spawn(io, std::move(operation), asio::use_future).get();
    }
    bool loopHasEnded(std::chrono::milliseconds wait = std::chrono::seconds(5)) {
        return loopEndedFuture.wait_for(wait) == std::future_status::ready;
    }

    asio::io_context io;
    // Keeps the context running after the server has stopped, for the test's own calls.
    asio::executor_work_guard<asio::io_context::executor_type> work = asio::make_work_guard(io);
    std::shared_ptr<PanelDaemonServer> server;

private:
    std::shared_ptr<PanelDaemonRouter> router_;
    std::promise<void> loopEnded;
    std::shared_future<void> loopEndedFuture = loopEnded.get_future().share();
    std::thread thread_;
};

} // namespace quillon::testing
