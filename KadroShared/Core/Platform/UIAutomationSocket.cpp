/*
 * Finds the private folder for the automation socket and moves length-prefixed frames over a
 * connected one. Reading takes the header first, since only its length tells how much body to wait
 * for; writing sends both parts in one operation. Failures come back as an empty optional or
 * false.
 */
#include "KadroShared/Core/Platform/UIAutomationSocket.h"

#include "KadroShared/Core/Platform/PlatformFolders.h"
#include "KadroShared/Core/Utils/ByteOrder.h"

#include <asio/experimental/as_tuple.hpp>
#include <asio/read.hpp>
#include <asio/use_awaitable.hpp>
#include <asio/write.hpp>

#include <array>
#include <cstdlib>

namespace kadro {

namespace {

// Makes an operation hand back its error code as a value instead of throwing, end of stream
// included.
constexpr auto noThrow = asio::experimental::as_tuple(asio::use_awaitable);

} // namespace

std::filesystem::path UIAutomationSocket::folder() {
    const char* override = std::getenv("KADRO_UI_SOCKET_DIR");
    if (override && std::filesystem::path(override).is_absolute()) return ensurePrivateFolder(override);
    return ensurePrivateFolder(privateRuntimeRoot() / "protools-ui");
}

asio::awaitable<std::optional<std::string>> UIAutomationSocket::readFrame(Local::socket& socket) {
    std::array<std::uint8_t, lengthBytes> header{};
    auto readingHeader = asio::async_read(socket, asio::buffer(header), noThrow);
    const auto [headerError, headerSize] = co_await std::move(readingHeader);
    if (headerError) co_return std::nullopt;
    const auto length = loadBE<std::uint32_t>(header.data());
    // Tested before the body is allocated, so a peer's header cannot demand more than 1,048,576
    // bytes. The bytes 00 00 01 00 mean 256; length 0 gives an empty body, not none.
    if (length > maximumFrame) co_return std::nullopt;
    std::string body(length, '\0');
    auto readingBody = asio::async_read(socket, asio::buffer(body), noThrow);
    const auto [bodyError, bodySize] = co_await std::move(readingBody);
    if (bodyError) co_return std::nullopt;
    co_return body;
}

asio::awaitable<bool> UIAutomationSocket::writeFrame(Local::socket& socket, std::string body) {
    std::array<std::uint8_t, lengthBytes> header{};
    storeBE(header.data(), static_cast<std::uint32_t>(body.size()));
    // The buffers only point at `header` and `body`, which live in the coroutine until the write
    // has ended.
    const std::array<asio::const_buffer, 2> frame{asio::buffer(header), asio::buffer(body)};
    auto writing = asio::async_write(socket, frame, noThrow);
    const auto [error, written] = co_await std::move(writing);
    co_return !error;
}

} // namespace kadro
