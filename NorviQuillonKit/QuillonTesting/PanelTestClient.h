#pragma once
// A small blocking panel-side client for tests: real Unix socket, frames from the wire library.
#include "NorviQuillonKit/QuillonWire/PanelCodec.h"
#include "NorviQuillonKit/QuillonWire/PanelErrorFrame.h"
#include "NorviQuillonKit/QuillonWire/PanelFrameReassembler.h"
#include "NorviQuillonKit/QuillonWire/PanelHello.h"
#include "NorviQuillonKit/QuillonWire/PanelHelloAck.h"
#include "NorviQuillonKit/QuillonWire/PanelProgress.h"

#include "KadroShared/Core/Protocols/KadroCommand.h"
#include "KadroShared/Core/Protocols/PanelRPC.h"

#include <chrono>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <sys/types.h>

namespace quillon::testing {

class PanelTestClient {
public:
    static constexpr PanelCapabilities allCapabilities{std::uint64_t{0x0F}};

    // Connects; throws std::system_error. Reads wait at most `timeout` before failing.
    explicit PanelTestClient(const std::filesystem::path& socket,
                             std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // The same helpers over a connected socket accepted elsewhere (a scripted daemon's end of a
    // connection); takes ownership of `fd`.
    static std::unique_ptr<PanelTestClient>
    adopting(int fd, std::chrono::milliseconds timeout = std::chrono::seconds(5));
    ~PanelTestClient();
    PanelTestClient(const PanelTestClient&) = delete;
    PanelTestClient& operator=(const PanelTestClient&) = delete;

    // A valid HELLO body from this process offering `capabilities`.
    static PanelHello hello(PanelCapabilities capabilities = allCapabilities);
    static PanelFrame helloFrame(const PanelHello& hello, std::uint64_t requestId = 1);

    // Sends HELLO and returns the daemon's HELLO-ACK; throws std::runtime_error for any other answer.
    PanelHelloAck handshake(PanelCapabilities capabilities = allCapabilities);

    void send(const PanelFrame& frame);
    void sendBytes(std::span<const std::uint8_t> bytes);
    // A request frame with the given opcode, id and raw payload.
    void request(PanelOpcode opcode, std::uint64_t id, Bytes payload = {});

    // An application command carrying `value` in its {"value": T} envelope.
    template <class T> void command(kadro::KadroCommand command, std::uint64_t id, const T& value) {
        request(PanelOpcode{static_cast<std::uint8_t>(command)}, id,
                PanelCodec::encode(kadro::PanelRPC::Encoded<T>{value}));
    }
    // Asks the daemon to cancel request `id`, or to shut down once idle.
    void cancel(std::uint64_t id) { request(PanelOpcode::cancel, id); }
    void shutdown(std::uint64_t id) { request(PanelOpcode::shutdown, id); }

    // What the daemon sent for one request: its progress, then its result or its error.
    struct Answer {
        std::vector<PanelProgress> progress;
        std::optional<Bytes> result;
        std::optional<PanelErrorFrame> error;

        // The result's value out of its envelope; throws std::runtime_error for an error.
        template <class R> R value() const {
            if (!result)
                throw std::runtime_error("the request failed: " + (error ? error->code() : "no answer"));
            return PanelCodec::decode<kadro::PanelRPC::Decoded<R>>(*result).value;
        }
    };
    // Reads frames up to the result or error of request `id`; frames of other requests are kept.
    Answer answer(std::uint64_t id);

    // The next frame; none when the daemon closed the connection. Throws std::runtime_error when
    // nothing arrives within the time-out.
    std::optional<PanelFrame> receive();
    // The next frame, which must exist.
    PanelFrame next();
    // Whether the daemon closes the connection within `wait` without sending anything more.
    bool closedWithoutMoreFrames(std::chrono::milliseconds wait = std::chrono::seconds(5));
    // True when no frame arrives within `wait`.
    bool silentFor(std::chrono::milliseconds wait);

    // Shuts the connection down from this side.
    void close();
    int fd() const { return fd_; }

    // The body of an error frame; throws std::runtime_error when `frame` is not one.
    static PanelErrorFrame errorOf(const PanelFrame& frame);

private:
    PanelTestClient(int fd, std::chrono::milliseconds timeout) : fd_(fd), timeout_(timeout) {}
    std::optional<PanelFrame> receiveWithin(std::chrono::milliseconds wait, bool& timedOut);

    int fd_ = -1;
    std::chrono::milliseconds timeout_;
    PanelFrameReassembler reassembler_;
    std::deque<PanelFrame> ready_;
    bool peerClosed_ = false;
};

} // namespace quillon::testing
