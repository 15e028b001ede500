#pragma once
#include "NorviQuillonKit/QuillonWire/PanelPathError.h"
#include "NorviQuillonKit/QuillonWire/PanelPeerCredentials.h"

#include <exception>
#include <optional>
#include <string>

namespace quillon {

// A failure of the daemon's socket layer. Payloads are the system error number, the refused path
// set or the refused peer; the text is the case name with its payload, for logs only.
class UnixSocketError : public std::exception {
public:
    enum class Case {
        invalidPaths,
        createFailed,
        bindFailed,
        listenFailed,
        acceptFailed,
        peerCredentialsFailed,
        peerRejected,
        readFailed,
        writeFailed,
        lockUnavailable,
        unsafeExistingSocket,
        connectionClosed,
        queueLimitExceeded
    };

    static UnixSocketError invalidPaths(PanelPathError error);
    static UnixSocketError peerRejected(PanelPeerCredentials peer);
    // One of the cases that carry an error number.
    static UnixSocketError system(Case kind, int errorNumber);
    // One of the cases without payload.
    static UnixSocketError plain(Case kind);

    Case kind() const { return kind_; }
    int errorNumber() const { return errorNumber_; }
    const std::optional<PanelPathError>& pathError() const { return pathError_; }
    const std::optional<PanelPeerCredentials>& peer() const { return peer_; }

    const char* what() const noexcept override { return text_.c_str(); }
    friend bool operator==(const UnixSocketError& a, const UnixSocketError& b) {
        return a.kind_ == b.kind_ && a.errorNumber_ == b.errorNumber_ && a.pathError_ == b.pathError_ &&
               a.peer_ == b.peer_;
    }

private:
    UnixSocketError(Case kind, std::string payload);

    Case kind_;
    int errorNumber_ = 0;
    std::optional<PanelPathError> pathError_;
    std::optional<PanelPeerCredentials> peer_;
    std::string text_;
};

} // namespace quillon
