#include "NorviQuillonKit/Quillon/PanelClientHandshake.h"

#include "NorviQuillonKit/Quillon/QuillonError.h"
#include "NorviQuillonKit/QuillonWire/PanelCodec.h"
#include "NorviQuillonKit/QuillonWire/PanelDaemonErrorCode.h"
#include "NorviQuillonKit/QuillonWire/PanelErrorFrame.h"
#include "NorviQuillonKit/QuillonWire/QuillonWireError.h"

#include "KadroShared/Core/Async/WithTimeout.h"

#include <optional>

namespace quillon {

asio::awaitable<PanelHelloAck> PanelClientHandshake::exchange(const PanelHello& hello,
                                                              PanelClientTransport& transport) {
    deadline_ = clock_.now() + timeout_;
    Bytes encoded;
    try {
        encoded = PanelCodec::frame(PanelOpcode::hello, 0, hello).encoded();
    } catch (const std::exception&) {
        throw QuillonError::handshakeFailed();
    }
    co_await writeCompletely(encoded, transport);
    PanelHelloAck ack = co_await acknowledgement(transport);
    try {
        ack.validate(PanelCapabilities());
    } catch (const QuillonWireError&) {
        throw QuillonError::handshakeFailed();
    }
    co_return ack;
}

asio::awaitable<void> PanelClientHandshake::writeCompletely(const Bytes& bytes,
                                                            PanelClientTransport& transport) {
    std::size_t written = 0;
    while (written < bytes.size()) {
        if (closed_) throw QuillonError::closed();
        if (clock_.now() >= deadline_) throw QuillonError::handshakeFailed();
        std::size_t count = 0;
        try {
            count = transport.write(std::span(bytes).subspan(written));
        } catch (const QuillonError&) {
            throw QuillonError::handshakeFailed();
        }
        if (count == 0)
            co_await waitBefore(transport, PanelClientTransport::Readiness::writable);
        else
            written += count;
    }
}

asio::awaitable<PanelHelloAck> PanelClientHandshake::acknowledgement(PanelClientTransport& transport) {
    while (clock_.now() < deadline_) {
        if (closed_) throw QuillonError::closed();
        Bytes bytes;
        try {
            bytes = transport.read();
        } catch (const QuillonError&) {
            throw QuillonError::handshakeFailed();
        }
        if (bytes.empty()) {
            co_await waitBefore(transport, PanelClientTransport::Readiness::readable);
            continue;
        }
        std::vector<PanelFrame> frames;
        try {
            frames = reassembler_.append(bytes);
        } catch (const QuillonWireError&) {
            throw QuillonError::handshakeFailed();
        }
        // Only the first frame counts; anything behind it is dropped.
        if (!frames.empty()) co_return acknowledgementIn(frames.front());
    }
    throw QuillonError::handshakeFailed();
}

PanelHelloAck PanelClientHandshake::acknowledgementIn(const PanelFrame& first) {
    if (first.opcode == PanelOpcode::helloAck) {
        try {
            return PanelCodec::decode<PanelHelloAck>(first.payload);
        } catch (const std::exception&) {
            throw QuillonError::handshakeFailed();
        }
    }
    if (first.opcode == PanelOpcode::error) {
        std::optional<PanelErrorFrame> body;
        try {
            body = PanelCodec::decode<PanelErrorFrame>(first.payload);
        } catch (const std::exception&) {
        }
        if (body && body->code() == PanelDaemonErrorCode::peerMismatch) throw QuillonError::peerRejected();
    }
    throw QuillonError::handshakeFailed();
}

asio::awaitable<void> PanelClientHandshake::waitBefore(PanelClientTransport& transport,
                                                       PanelClientTransport::Readiness readiness) {
    const kadro::Duration left = deadline_ - clock_.now();
    if (left <= kadro::Duration::zero()) co_return;
    auto wait = transport.waitUntil(readiness);
    auto bounded = kadro::withTimeout(clock_, left, std::move(wait));
    co_await std::move(bounded);
}

} // namespace quillon
