#pragma once
#include "KadroShared/Core/Utils/CodedError.h"
#include "NorviQuillonKit/QuillonWire/PanelOpcode.h"
#include "NorviQuillonKit/QuillonWire/PanelPeerCredentials.h"
#include "NorviQuillonKit/QuillonWire/QuillonWireError.h"

#include <optional>
#include <string>

namespace quillon {

enum class QuillonDaemonFailure {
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
    unsafeSocketFolder, // a socket folder cannot be trusted or made; the text names it and says why
    connectionClosed,
    queueLimitExceeded,
    // A router's refusal: its code and message reach the panel unchanged (the message cut to
    // 512 UTF-8 bytes by the error frame); the text is the message.
    refused,
    // A closure router given a kit opcode, or no command at all.
    reservedOpcode,
    noCommands
};

struct QuillonDaemonValues {
    int errorNumber = 0;                         // the system cases
    std::optional<QuillonWireError> pathError{}; // invalidPaths
    std::optional<PanelPeerCredentials> peer{};  // peerRejected
    std::string code{};                          // refused
    std::string message{};                       // refused; unsafeSocketFolder: why
    PanelOpcode opcode{};                        // reservedOpcode
    friend bool operator==(const QuillonDaemonValues&, const QuillonDaemonValues&) = default;
};

// The daemon layer's one error: its socket layer, a router's refusal of a request, and a closure
// router that cannot be built.
class QuillonDaemonError : public kadro::CodedError<QuillonDaemonFailure, QuillonDaemonValues> {
public:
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

    int errorNumber() const { return payload().errorNumber; }
    const std::optional<QuillonWireError>& pathError() const { return payload().pathError; }
    const std::optional<PanelPeerCredentials>& peer() const { return payload().peer; }
    // The refusal's code and message.
    const std::string& code() const { return payload().code; }
    const std::string& message() const { return payload().message; }
    PanelOpcode opcode() const { return payload().opcode; }

private:
    QuillonDaemonError(Case kind, Payload payload, const std::string& values);
};

} // namespace quillon
