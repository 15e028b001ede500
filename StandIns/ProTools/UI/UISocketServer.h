#pragma once
// Serves the user-interface model on a Unix socket ("ui.sock" in a private folder), on threads of its
// own: one accepting, one per connection answering its requests in order. Frames are a 4-byte
// big-endian length and a JSON object. Never a network socket.
#include "StandIns/ProTools/UI/UIRequestHandler.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace standin {

class UISocketServer {
public:
    static constexpr std::uint32_t maximumFrame = 1 << 20;

    // One request as it was answered.
    struct ServedRequest {
        std::uint64_t connection = 0; // numbered from 1 in the order they were accepted
        std::string op;               // empty when the frame was not a JSON request
        std::string outcome;          // "ok", or "error: " and the reply's error text
        std::chrono::nanoseconds took{};
    };
    using RequestObserver = std::function<void(const ServedRequest&)>;

    // `observer` sees each answered request on the connection's thread, outside the handler's lock.
    UISocketServer(std::shared_ptr<UIModel> model, bool testMode, RequestObserver observer = {})
        : handler_(std::move(model), testMode), observer_(std::move(observer)) {}
    ~UISocketServer() { stop(); }
    UISocketServer(const UISocketServer&) = delete;
    UISocketServer& operator=(const UISocketServer&) = delete;

    // Serves at `folder`/ui.sock, replacing a socket file left there; throws std::runtime_error.
    void start(const std::filesystem::path& folder);
    // Ends every connection and removes the socket file.
    void stop();
    bool isRunning() const { return listener_ >= 0; }
    const std::filesystem::path& path() const { return path_; }

private:
    struct Connection {
        int fd = -1;
        std::thread thread;
    };

    void acceptLoop();
    void serve(int fd, std::uint64_t connection);
    nlohmann::json answer(const std::string& frame, std::uint64_t connection);

    UIRequestHandler handler_;
    RequestObserver observer_;
    std::uint64_t accepted_ = 0;
    std::filesystem::path path_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    std::thread acceptor_;
    std::mutex mutex_;
    std::list<Connection> connections_;
    std::mutex handlerMutex_;
};

} // namespace standin
