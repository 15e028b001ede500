#pragma once
// Serves the user-interface model on a Unix socket ("ui.sock" in a private folder), on threads of its
// own: one accepting, one per connection answering its requests in order. Frames are a 4-byte
// big-endian length and a JSON object. Never a network socket.
#include "StandIns/ProTools/UI/UIRequestHandler.h"

#include <atomic>
#include <filesystem>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace standin {

class UISocketServer {
public:
    static constexpr std::uint32_t maximumFrame = 1 << 20;

    UISocketServer(std::shared_ptr<UIModel> model, bool testMode) : handler_(std::move(model), testMode) {}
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
    void serve(int fd);

    UIRequestHandler handler_;
    std::filesystem::path path_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    std::thread acceptor_;
    std::mutex mutex_;
    std::list<Connection> connections_;
    std::mutex handlerMutex_;
};

} // namespace standin
