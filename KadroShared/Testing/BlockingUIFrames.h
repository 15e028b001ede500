#pragma once
// Test-only: the user-interface automation socket's frames (UIAutomationSocket) on a plain blocking
// socket, for test peers and test clients that run on threads of their own.
#include "KadroShared/Core/Platform/UIAutomationSocket.h"
#include "KadroShared/Core/Utils/ByteOrder.h"

#include <nlohmann/json.hpp>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kadro::testing {

struct BlockingUIFrames {
    // False when the peer did not take the whole frame.
    static bool write(int fd, std::string_view body) {
        std::array<std::uint8_t, UIAutomationSocket::lengthBytes> length{};
        storeBE(length.data(), static_cast<std::uint32_t>(body.size()));
        return sendAll(fd, length.data(), length.size()) && sendAll(fd, body.data(), body.size());
    }

    // One frame's body; none when the peer hung up or failed before the frame was whole.
    static std::optional<std::string> read(int fd) {
        std::array<std::uint8_t, UIAutomationSocket::lengthBytes> length{};
        if (!receiveAll(fd, length.data(), length.size())) return std::nullopt;
        std::string body(loadBE<std::uint32_t>(length.data()), '\0');
        if (!receiveAll(fd, body.data(), body.size())) return std::nullopt;
        return body;
    }

    // One request on a connection of its own; the reply's JSON, discarded when it is cut short or no
    // JSON. Throws when nothing listens at `socketPath`.
    static nlohmann::json call(const std::filesystem::path& socketPath, const nlohmann::json& request) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
            ::close(fd);
            throw std::runtime_error("no user-interface socket at " + socketPath.string());
        }
        const auto reply = write(fd, request.dump()) ? read(fd) : std::nullopt;
        ::close(fd);
        return nlohmann::json::parse(reply.value_or(""), nullptr, false);
    }

private:
    static bool sendAll(int fd, const void* data, std::size_t size) {
        for (std::size_t sent = 0; sent < size;) {
            const auto n = ::send(fd, static_cast<const char*>(data) + sent, size - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<std::size_t>(n);
        }
        return true;
    }

    static bool receiveAll(int fd, void* data, std::size_t size) {
        for (std::size_t got = 0; got < size;) {
            const auto n = ::recv(fd, static_cast<char*>(data) + got, size - got, 0);
            if (n <= 0) return false;
            got += static_cast<std::size_t>(n);
        }
        return true;
    }
};

} // namespace kadro::testing
