#pragma once
// Where the user-interface automation's socket lives: "ui.sock" in a private folder (mode 0700, ours):
// $KADRO_UI_SOCKET_DIR when it holds an absolute path (tests), else "protools-ui" in the private
// runtime root. Never a network address.
#include <asio/awaitable.hpp>
#include <asio/local/stream_protocol.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace kadro {

struct UIAutomationSocket {
    using Local = asio::local::stream_protocol;

    static constexpr const char* fileName = "ui.sock";
    // Each frame, either way: the body's length in 4 big-endian bytes, then the body, one JSON object
    // of at most `maximumFrame` bytes; a longer one ends the connection.
    static constexpr std::size_t lengthBytes = 4;
    static constexpr std::uint32_t maximumFrame = 1 << 20;

    // Makes the folder when missing; throws PlatformFolderError when it is not safe to use.
    static std::filesystem::path folder();
    static std::filesystem::path path() { return folder() / fileName; }

    // One frame's body; none when the connection ended, failed or was cancelled, or the frame is too long.
    static asio::awaitable<std::optional<std::string>> readFrame(Local::socket& socket);
    // False when the frame could not be written. The body is taken by value: it lives until the write ends.
    static asio::awaitable<bool> writeFrame(Local::socket& socket, std::string body);
};

} // namespace kadro
