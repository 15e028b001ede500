#pragma once
#include "NorviQuillonKit/QuillonWire/PanelOpcode.h"
#include "NorviQuillonKit/QuillonWire/PanelPeerCredentials.h"
#include "NorviQuillonKit/QuillonWire/QuillonWireError.h"

#include <exception>
#include <optional>
#include <string>

namespace quillon {

// The daemon layer's one error: its socket layer, a router's refusal of a request, and a closure
// router that cannot be built.
class QuillonDaemonError : public std::exception {
public:
    enum class Case {
        // The socket layer; the text is the case name with its payload, for logs only.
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
        unsafeSocketFolder, // the fallback socket's folder cannot be trusted; the text says why
        connectionClosed,
        queueLimitExceeded,
        // A router's refusal: its code and message reach the panel unchanged (the message cut to
        // 512 UTF-8 bytes by the error frame); the text is the message.
        refused,
        // A closure router given a kit opcode, or no command at all.
        reservedOpcode,
        noCommands
    };

    struct Payload {
        int errorNumber = 0;                       // the system cases
        std::optional<QuillonWireError> pathError; // invalidPaths
        std::optional<PanelPeerCredentials> peer;  // peerRejected
        std::string code;                          // refused
        std::string message;                       // refused; unsafeSocketFolder: why
        PanelOpcode opcode;                        // reservedOpcode
        friend bool operator==(const Payload&, const Payload&) = default;
    };

    static QuillonDaemonError invalidPaths(QuillonWireError error);
    static QuillonDaemonError peerRejected(PanelPeerCredentials peer);
    static QuillonDaemonError unsafeSocketFolder(std::string reason);
    // One of the socket cases that carry an error number.
    static QuillonDaemonError system(Case kind, int errorNumber);
    // One of the cases without payload.
    static QuillonDaemonError plain(Case kind);
    static QuillonDaemonError refused(std::string code, std::string message);
    static QuillonDaemonError reservedOpcode(PanelOpcode opcode);
    static QuillonDaemonError noCommands() { return plain(Case::noCommands); }

    Case kind() const { return kind_; }
    const Payload& payload() const { return payload_; }
    int errorNumber() const { return payload_.errorNumber; }
    const std::optional<QuillonWireError>& pathError() const { return payload_.pathError; }
    const std::optional<PanelPeerCredentials>& peer() const { return payload_.peer; }
    // The refusal's code and message.
    const std::string& code() const { return payload_.code; }
    const std::string& message() const { return payload_.message; }
    PanelOpcode opcode() const { return payload_.opcode; }

    const char* what() const noexcept override { return text_.c_str(); }
    friend bool operator==(const QuillonDaemonError& a, const QuillonDaemonError& b) {
        return a.kind_ == b.kind_ && a.payload_ == b.payload_;
    }

private:
    QuillonDaemonError(Case kind, Payload payload, const std::string& values);

    Case kind_;
    Payload payload_;
    std::string text_;
};

} // namespace quillon
