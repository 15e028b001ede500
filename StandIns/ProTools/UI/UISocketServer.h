#pragma once
// Serves the user-interface model on a Unix socket ("ui.sock" in a private folder). The listener and
// every connection are tasks on one strand of the worker pool, so requests are answered one at a
// time, each connection's in order. Frames are UIAutomationSocket's: a 4-byte big-endian length and a
// JSON object. Never a network socket.
#include "StandIns/ProTools/UI/UIRequestHandler.h"

#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Async/TaskGroup.h"

#include <asio/awaitable.hpp>
#include <asio/local/stream_protocol.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace standin {

class UISocketServer {
public:
    // One request as it was answered.
    struct ServedRequest {
        std::uint64_t connection = 0; // numbered from 1 in the order they were accepted
        std::string op;               // empty when the frame was not a JSON request
        std::string outcome;          // "ok", or "error: " and the reply's error text
        std::chrono::nanoseconds took{};
    };
    using RequestObserver = std::function<void(const ServedRequest&)>;

    // `observer` sees each answered request on the server's strand, before its reply is written. The
    // strand is one of `pool` (the worker pool when none is given).
    UISocketServer(std::shared_ptr<UIModel> model, bool testMode, RequestObserver observer = {},
                   std::optional<kadro::Executor> pool = std::nullopt);
    ~UISocketServer() { stop(); }
    UISocketServer(const UISocketServer&) = delete;
    UISocketServer& operator=(const UISocketServer&) = delete;

    // Serves at `folder`/ui.sock, replacing a socket file left there; throws std::runtime_error.
    void start(const std::filesystem::path& folder);
    // Ends every connection, waits until none is served, and removes the socket file.
    void stop();
    bool isRunning() const { return acceptor_.has_value(); }
    const std::filesystem::path& path() const { return path_; }

private:
    using Local = asio::local::stream_protocol;

    asio::awaitable<void> acceptConnections();
    asio::awaitable<void> serve(Local::socket socket, std::uint64_t connection);
    nlohmann::json answer(const std::string& frame, std::uint64_t connection);

    UIRequestHandler handler_; // touched on the strand only
    RequestObserver observer_;
    std::uint64_t accepted_ = 0; // touched on the strand only
    std::filesystem::path path_;
    kadro::Strand strand_;
    std::optional<Local::acceptor> acceptor_;
    std::unique_ptr<kadro::TaskGroup> connections_; // the listener and the connections, while serving
};

} // namespace standin
