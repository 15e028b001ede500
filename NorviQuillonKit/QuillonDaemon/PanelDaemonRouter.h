#pragma once
#include "NorviQuillonKit/QuillonWire/PanelFrame.h"
#include "NorviQuillonKit/QuillonWire/PanelProgress.h"

#include <asio/awaitable.hpp>
#include <cstdint>
#include <functional>

namespace quillon {

// The application side of the daemon socket server. Called from several tasks at once: up to the
// in-flight limit of `route` calls, concurrently with `cancel` and `shutdownWhenIdle`.
class PanelDaemonRouter {
public:
    // Reports progress of one request; returns once the server has sent or discarded the report.
    using Progress = std::function<asio::awaitable<void>(PanelProgress)>;

    virtual ~PanelDaemonRouter() = default;

    // Runs one application request; the bytes become the result frame's body. A QuillonDaemonError
    // reaches the panel with its code and message; an abort (asio::error::operation_aborted) marks
    // the request cancelled; any other error becomes the server's generic failure. The calling task
    // is cancelled when the panel cancels the request or its connection is lost.
    virtual asio::awaitable<Bytes> route(PanelOpcode opcode, std::uint64_t requestID, Bytes payload,
                                         Progress progress) = 0;
    // `route`, naming the connection the request came on by a number no other connection of the
    // server's run has. The server calls this one; by default the connection is not looked at.
    virtual asio::awaitable<Bytes> routeFrom(std::uint64_t connection, PanelOpcode opcode, std::uint64_t requestID,
                                             Bytes payload, Progress progress) {
        (void)connection;
        return route(opcode, requestID, std::move(payload), std::move(progress));
    }

    // A connection past its HELLO is gone and every request it sent has ended; not called once the
    // server has stopped. Nothing by default.
    virtual asio::awaitable<void> connectionClosed(std::uint64_t connection) {
        (void)connection;
        co_return;
    }

    // The panel cancelled a running request (after its task was cancelled and the reply queued);
    // lets the router stop work outside that task. Not called for lost connections.
    virtual asio::awaitable<void> cancel(std::uint64_t requestID) = 0;

    // The panel asked the daemon to shut down; the server drains once this returns.
    virtual asio::awaitable<void> shutdownWhenIdle() = 0;

    // The process was asked to end (SIGINT, SIGTERM): stop the work that runs outside the request
    // tasks; the server then drops every connection and drains as at an idle stop. Nothing by default.
    virtual asio::awaitable<void> stopForExit() { co_return; }
};

} // namespace quillon
