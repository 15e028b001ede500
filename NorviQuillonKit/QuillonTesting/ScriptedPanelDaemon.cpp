/*
 * Plays the daemon's end of the protocol for client tests. The constructor binds and listens
 * before it starts the thread, serve accepts one connection at a time there, and runScript hands
 * each to its script through an adopted PanelTestClient. Exceptions from scripts are gathered
 * under failuresLock_ and handed out by finish, which the destructor also calls. The static
 * helpers are building blocks for scripts.
 */
#include "NorviQuillonKit/QuillonTesting/ScriptedPanelDaemon.h"

#include "NorviQuillonKit/QuillonWire/PanelCodec.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <system_error>
#include <unistd.h>

namespace quillon::testing {

namespace {
// Reads errno, so it must directly follow the failed call.
[[noreturn]] void failWith(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}
} // namespace

ScriptedPanelDaemon::ScriptedPanelDaemon(std::filesystem::path socket, std::vector<Script> scripts,
                                         int receiveBufferBytes)
    : socket_(std::move(socket)), scripts_(std::move(scripts)) {
    if (scripts_.empty()) throw std::invalid_argument("a scripted daemon needs at least one script");
    listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) failWith("socket");
    if (receiveBufferBytes > 0)
        ::setsockopt(listener_, SOL_SOCKET, SO_RCVBUF, &receiveBufferBytes, sizeof receiveBufferBytes);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = socket_.string();
    // The size must stay below the array's, which leaves a terminating zero from the zeroed
    // address: with 108 bytes, 107 characters fit.
    if (path.size() >= sizeof address.sun_path) throw std::invalid_argument("socket path too long: " + path);
    std::memcpy(address.sun_path, path.data(), path.size());
    std::error_code ignored;
    // bind fails on an existing path; a missing file is no error here.
    std::filesystem::remove(socket_, ignored);
    if (::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0) {
        const int error = errno;
        ::close(listener_);
        throw std::system_error(error, std::generic_category(), "listen on " + path);
    }
    thread_ = std::thread([this] { serve(); });
}

ScriptedPanelDaemon::~ScriptedPanelDaemon() {
    finish();
}

std::vector<std::string> ScriptedPanelDaemon::finish() {
    // The thread is joined before the listener closes, since serve polls it. A second call skips
    // both steps and returns the same failures.
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) {
        ::close(listener_);
        listener_ = -1;
        std::error_code ignored;
        std::filesystem::remove(socket_, ignored);
    }
    std::lock_guard lock(failuresLock_);
    return failures_;
}

void ScriptedPanelDaemon::serve() {
    while (!stopping_) {
        pollfd p{listener_, POLLIN, 0};
        // Wakes at least every 20 ms to look at stopping_, which bounds how long finish waits when
        // no script runs.
        const int polled = ::poll(&p, 1, 20);
        if (polled <= 0) continue;
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        runScript(fd);
    }
}

void ScriptedPanelDaemon::runScript(int fd) {
    const int index = accepted_++;
    // With two scripts, connections 0, 1 and 2 get scripts 0, 1 and 1.
    const Script& script =
        scripts_[std::min<std::size_t>(static_cast<std::size_t>(index), scripts_.size() - 1)];
    auto panel = PanelTestClient::adopting(fd);
    try {
        script(*panel);
    } catch (const std::exception& e) {
        std::lock_guard lock(failuresLock_);
        failures_.push_back("connection " + std::to_string(index + 1) + ": " + e.what());
    }
}

PanelHello ScriptedPanelDaemon::readHello(PanelTestClient& panel) {
    const PanelFrame frame = panel.next();
    if (frame.opcode != PanelOpcode::hello)
        throw std::runtime_error("expected a HELLO, got opcode " + frame.opcode.description());
    return PanelCodec::decode<PanelHello>(frame.payload);
}

Bytes ScriptedPanelDaemon::acknowledgementBytes(PanelCapabilities negotiated, std::string daemonBuild) {
    return PanelCodec::frame(PanelOpcode::helloAck, 0, PanelHelloAck{negotiated, std::move(daemonBuild)})
        .encoded();
}

PanelHello ScriptedPanelDaemon::acceptHello(PanelTestClient& panel, PanelCapabilities negotiated) {
    PanelHello hello = readHello(panel);
    panel.sendBytes(acknowledgementBytes(negotiated));
    return hello;
}

Bytes ScriptedPanelDaemon::resultBytes(std::uint64_t id, Bytes payload) {
    return PanelFrame(PanelOpcode::result, id, std::move(payload)).encoded();
}

Bytes ScriptedPanelDaemon::progressBytes(std::uint64_t id, PanelProgress progress) {
    return PanelCodec::frame(PanelOpcode::progress, id, progress).encoded();
}

void ScriptedPanelDaemon::echoUntilClosed(PanelTestClient& panel) {
    acceptHello(panel);
    echoRequests(panel);
}

void ScriptedPanelDaemon::echoRequests(PanelTestClient& panel) {
    // receive ends the loop with an empty result when the panel closes; a panel silent past the
    // time-out makes it throw, which runScript records as a failure.
    while (auto frame = panel.receive())
        panel.sendBytes(resultBytes(frame->requestId, frame->payload));
}

} // namespace quillon::testing
