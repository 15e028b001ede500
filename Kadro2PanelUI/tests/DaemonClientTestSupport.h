#pragma once
// Test-only: coroutines run to their end on the panel's main thread, and a scripted daemon (the wire
// library's server over a real Unix socket) whose router records every request and answers by script.
#include "NorviQuillonKit/QuillonDaemon/PanelDaemonRouter.h"
#include "NorviQuillonKit/QuillonDaemon/QuillonDaemon.h"
#include "NorviQuillonKit/QuillonWire/PanelCodec.h"

#include "KadroShared/Core/Async/Isolated.h"
#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Platform/PlatformFolders.h"
#include "KadroShared/Core/Protocols/PanelRPC.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Testing/ScratchFolder.h"
#include "KadroShared/Testing/WaitUntil.h"

#include <QCoreApplication>

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/use_future.hpp>
#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace kadro::testing {

// Runs `work` on the main executor and turns Qt's event loop until it ends; rethrows its error. The
// real-time bound only keeps a broken test from hanging.
template <class T> struct MainRun {
    std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
    std::exception_ptr error;
    bool done = false;
};

// The frame owns its state, so it stays sound if the caller gives up waiting.
template <class T> asio::awaitable<void> runInto(asio::awaitable<T> work, std::shared_ptr<MainRun<T>> run) {
    if constexpr (std::is_void_v<T>) {
        co_await std::move(work);
        run->value = true;
    } else {
        run->value = co_await std::move(work);
    }
}

template <class T>
T runOnMain(asio::awaitable<T> work, std::chrono::seconds bound = std::chrono::seconds(120)) {
    auto run = std::make_shared<MainRun<T>>();
    asio::co_spawn(MainExecutor::get(), runInto(std::move(work), run), [run](std::exception_ptr error) {
        run->error = error;
        run->done = true;
    });
    if (!kadro::testing::pumpUntil<QCoreApplication>([&] { return run->done; }, bound))
        throw std::runtime_error("the work did not end");
    if (run->error) std::rethrow_exception(run->error);
    if constexpr (!std::is_void_v<T>) return std::move(*run->value);
}

// One request as the scripted daemon received it.
struct ReceivedRequest {
    quillon::PanelOpcode opcode;
    quillon::Bytes payload;

    // The payload's value as the daemon decodes it.
    template <class T> T value() const {
        return quillon::PanelCodec::decode<PanelRPC::Decoded<T>>(payload).value;
    }
};

class ScriptedPanelRouter : public quillon::PanelDaemonRouter {
public:
    using Script = std::function<asio::awaitable<quillon::Bytes>(const ReceivedRequest&, Progress)>;

    explicit ScriptedPanelRouter(Script script) : script_(std::move(script)) {}

    asio::awaitable<quillon::Bytes> route(quillon::PanelOpcode opcode, std::uint64_t, quillon::Bytes payload,
                                          Progress progress) override {
        ReceivedRequest request{opcode, std::move(payload)};
        {
            std::lock_guard lock(mutex_);
            received_.push_back(request);
        }
        auto answering = script_(request, std::move(progress));
        co_return co_await std::move(answering);
    }
    asio::awaitable<void> cancel(std::uint64_t) override { co_return; }
    asio::awaitable<void> shutdownWhenIdle() override {
        ++shutdownRequests;
        co_return;
    }
    // Shutdown frames received so far.
    std::atomic<int> shutdownRequests = 0;

    std::vector<ReceivedRequest> received() const {
        std::lock_guard lock(mutex_);
        return received_;
    }
    // The requests of one opcode.
    std::vector<ReceivedRequest> received(std::uint8_t opcode) const {
        std::vector<ReceivedRequest> out;
        for (auto& r : received())
            if (r.opcode.rawValue == opcode) out.push_back(r);
        return out;
    }

private:
    Script script_;
    mutable std::mutex mutex_;
    std::vector<ReceivedRequest> received_;
};

// The encoded reply {"value": value}.
template <class T> quillon::Bytes replyOf(const T& value) {
    return quillon::PanelCodec::encode(PanelRPC::Encoded<T>{value});
}

// Scratch roots for the panel and the daemon, in force while it lives.
struct DaemonScratchRoots {
    ScratchFolder folder;
    ScopedPlatformFolders roots{{folder / "support", folder / "tmp", {}}};
};

// The wire library's server under `paths`, served by a thread of its own.
class ScriptedPanelDaemon {
public:
    ScriptedPanelDaemon(const quillon::PanelPaths& paths, ScriptedPanelRouter::Script script)
        : router(std::make_shared<ScriptedPanelRouter>(std::move(script))) {
        server = quillon::QuillonDaemon::makeServer(io_.get_executor(), paths, router,
                                                    quillon::QuillonDaemon::capabilities,
                                                    {8, 64 * 1024 * 1024, "1.0.0", 8});
        asio::co_spawn(io_, server->run(), asio::detached);
        thread_ = std::thread([this] { io_.run(); });
    }
    ~ScriptedPanelDaemon() {
        auto stopped = asio::co_spawn(io_, server->stop(), asio::use_future);
        stopped.wait_for(std::chrono::seconds(5));
        io_.stop();
        thread_.join();
        server.reset(); // its sockets close while their io_context still exists
    }

    // Connections open now.
    std::size_t connections() {
        return asio::co_spawn(io_, server->connectionCount(), asio::use_future).get();
    }

    std::shared_ptr<ScriptedPanelRouter> router;
    std::shared_ptr<quillon::PanelDaemonServer> server;

private:
    asio::io_context io_;
    asio::executor_work_guard<asio::io_context::executor_type> work_ = asio::make_work_guard(io_);
    std::thread thread_;
};

} // namespace kadro::testing
