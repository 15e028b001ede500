#pragma once
#include "NorviQuillonKit/QuillonWire/PanelCapabilities.h"

#include <exception>
#include <string>

namespace quillon {

// The daemon client's own failures. Callers also see PanelRequestRegistryError (above all
// `disconnected`), PanelFrameError and PanelCodecError.
class PanelDaemonClientError : public std::exception {
public:
    enum class Case {
        capabilityUnavailable, // "the daemon does not provide capabilities 0x<HEX>"
        helperStartFailed,     // "the panel helper could not be started"
        peerRejected,          // "the daemon socket is not owned by this user"
        handshakeFailed,       // "the daemon did not complete the handshake"
        reconnectExhausted,    // "the daemon did not answer after the configured retries"
        closed,                // "the panel connection is closed"
        outboundQueueFull      // "the outbound queue is full"
    };

    static PanelDaemonClientError capabilityUnavailable(PanelCapabilities missing) {
        return {Case::capabilityUnavailable, missing};
    }
    static PanelDaemonClientError helperStartFailed() { return {Case::helperStartFailed}; }
    static PanelDaemonClientError peerRejected() { return {Case::peerRejected}; }
    static PanelDaemonClientError handshakeFailed() { return {Case::handshakeFailed}; }
    static PanelDaemonClientError reconnectExhausted() { return {Case::reconnectExhausted}; }
    static PanelDaemonClientError closed() { return {Case::closed}; }
    static PanelDaemonClientError outboundQueueFull() { return {Case::outboundQueueFull}; }

    Case kind() const { return kind_; }
    // The capabilities that were missing (capabilityUnavailable); empty otherwise.
    PanelCapabilities missing() const { return missing_; }

    // The description text.
    const char* what() const noexcept override { return text_.c_str(); }
    friend bool operator==(const PanelDaemonClientError& a, const PanelDaemonClientError& b) {
        return a.kind_ == b.kind_ && a.missing_ == b.missing_;
    }

private:
    PanelDaemonClientError(Case kind, PanelCapabilities missing = {});

    Case kind_;
    PanelCapabilities missing_;
    std::string text_;
};

} // namespace quillon
