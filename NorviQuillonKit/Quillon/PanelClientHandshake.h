#pragma once
#include "NorviQuillonKit/Quillon/PanelClientTransport.h"
#include "NorviQuillonKit/QuillonWire/PanelFrameReassembler.h"
#include "NorviQuillonKit/QuillonWire/PanelHello.h"
#include "NorviQuillonKit/QuillonWire/PanelHelloAck.h"

#include "KadroShared/Core/Async/Clock.h"

#include <asio/awaitable.hpp>

namespace quillon {

// The HELLO out and the HELLO-ACK in on a new connection, both before one deadline. Lives for one
// exchange; `closed` is the client's flag, looked at before each step.
class PanelClientHandshake {
public:
    PanelClientHandshake(kadro::Clock& clock, kadro::Duration timeout, const bool& closed)
        : clock_(clock), timeout_(timeout), closed_(closed) {}

    // The daemon's validated acknowledgement. Throws QuillonError: handshakeFailed, peerRejected (the
    // daemon found the HELLO's credentials wrong), closed.
    asio::awaitable<PanelHelloAck> exchange(const PanelHello& hello, PanelClientTransport& transport);

private:
    asio::awaitable<void> writeCompletely(const Bytes& bytes, PanelClientTransport& transport);
    asio::awaitable<PanelHelloAck> acknowledgement(PanelClientTransport& transport);
    static PanelHelloAck acknowledgementIn(const PanelFrame& first);
    // Waits for the transport at most until the deadline; the caller checks what it finds.
    asio::awaitable<void> waitBefore(PanelClientTransport& transport,
                                     PanelClientTransport::Readiness readiness);

    kadro::Clock& clock_;
    const kadro::Duration timeout_;
    const bool& closed_;
    kadro::Duration deadline_{};
    PanelFrameReassembler reassembler_;
};

} // namespace quillon
