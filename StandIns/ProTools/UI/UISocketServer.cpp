#include "StandIns/ProTools/UI/UISocketServer.h"

#include "KadroShared/Core/Platform/UIAutomationSocket.h"
#include "KadroShared/Core/Utils/ByteOrder.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace standin {

namespace {

bool readAll(int fd, void* data, std::size_t size) {
    auto* at = static_cast<char*>(data);
    while (size > 0) {
        const ssize_t n = ::read(fd, at, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += n, size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool writeAll(int fd, const void* data, std::size_t size) {
    const auto* at = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::send(fd, at, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += n, size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::optional<std::string> readFrame(int fd) {
    std::uint8_t header[4];
    if (!readAll(fd, header, 4)) return std::nullopt;
    const std::uint32_t length = kadro::loadU32BE(header);
    if (length > UISocketServer::maximumFrame) return std::nullopt;
    std::string body(length, '\0');
    if (!readAll(fd, body.data(), length)) return std::nullopt;
    return body;
}

bool writeFrame(int fd, const std::string& body) {
    std::uint8_t header[4];
    kadro::storeBE(header, static_cast<std::uint32_t>(body.size()));
    return writeAll(fd, header, 4) && writeAll(fd, body.data(), body.size());
}

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

} // namespace

void UISocketServer::start(const std::filesystem::path& folder) {
    if (isRunning()) return;
    path_ = folder / kadro::UIAutomationSocket::fileName;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path_.string().size() >= sizeof address.sun_path)
        throw std::runtime_error("socket path too long: " + path_.string());
    std::strcpy(address.sun_path, path_.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) fail("socket");
    ::unlink(path_.c_str());
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::chmod(path_.c_str(), 0600) != 0 || ::listen(fd, 16) != 0) {
        const int error = errno;
        ::close(fd);
        errno = error;
        fail("serving " + path_.string());
    }
    if (::pipe2(wake_, O_CLOEXEC) != 0) {
        ::close(fd);
        fail("pipe");
    }
    listener_ = fd;
    acceptor_ = std::thread([this] { acceptLoop(); });
}

void UISocketServer::acceptLoop() {
    for (;;) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 && errno == EINTR) continue;
        if (fds[1].revents) return;
        if (!(fds[0].revents & POLLIN)) continue;
        const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard lock(mutex_);
        auto& connection = connections_.emplace_back();
        connection.fd = fd;
        connection.thread = std::thread([this, fd, number = ++accepted_] { serve(fd, number); });
    }
}

void UISocketServer::serve(int fd, std::uint64_t connection) {
    while (auto frame = readFrame(fd)) {
        const auto reply = answer(*frame, connection);
        if (!writeFrame(fd, reply.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))) break;
    }
    ::shutdown(fd, SHUT_RDWR);
}

nlohmann::json UISocketServer::answer(const std::string& frame, std::uint64_t connection) {
    const auto started = std::chrono::steady_clock::now();
    const auto request = nlohmann::json::parse(frame, nullptr, false);
    nlohmann::json reply;
    {
        std::lock_guard lock(handlerMutex_);
        reply = request.is_discarded() ? nlohmann::json{{"id", nullptr}, {"error", "malformed request"}}
                                       : handler_.handle(request);
    }
    if (!observer_) return reply;
    ServedRequest served{connection, {}, "ok", {}};
    if (request.is_object() && request.contains("op") && request["op"].is_string())
        served.op = request["op"].get<std::string>();
    if (reply.contains("error"))
        served.outcome = "error: " + (reply["error"].is_string() ? reply["error"].get<std::string>()
                                                                 : reply["error"].dump());
    served.took = std::chrono::steady_clock::now() - started;
    observer_(served);
    return reply;
}

void UISocketServer::stop() {
    if (!isRunning()) return;
    const char wake = 1;
    (void)!::write(wake_[1], &wake, 1);
    acceptor_.join();
    std::list<Connection> connections;
    {
        std::lock_guard lock(mutex_);
        connections.swap(connections_);
    }
    for (auto& connection : connections)
        ::shutdown(connection.fd, SHUT_RDWR);
    for (auto& connection : connections) {
        connection.thread.join();
        ::close(connection.fd);
    }
    ::close(listener_);
    ::close(wake_[0]);
    ::close(wake_[1]);
    listener_ = -1;
    ::unlink(path_.c_str());
}

} // namespace standin
