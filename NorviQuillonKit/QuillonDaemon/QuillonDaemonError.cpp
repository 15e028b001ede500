#include "NorviQuillonKit/QuillonDaemon/QuillonDaemonError.h"

#include "KadroShared/Core/Coding/EnumTexts.h"

namespace kadro {
template <> struct EnumTexts<quillon::QuillonDaemonError::Case> {
    using C = quillon::QuillonDaemonError::Case;
    static constexpr auto table = textTable<C>({{C::invalidPaths, "invalidPaths"},
                                                {C::createFailed, "createFailed"},
                                                {C::bindFailed, "bindFailed"},
                                                {C::listenFailed, "listenFailed"},
                                                {C::acceptFailed, "acceptFailed"},
                                                {C::peerCredentialsFailed, "peerCredentialsFailed"},
                                                {C::peerRejected, "peerRejected"},
                                                {C::readFailed, "readFailed"},
                                                {C::writeFailed, "writeFailed"},
                                                {C::lockUnavailable, "lockUnavailable"},
                                                {C::unsafeExistingSocket, "unsafeExistingSocket"},
                                                {C::unsafeSocketFolder, "unsafeSocketFolder"},
                                                {C::connectionClosed, "connectionClosed"},
                                                {C::queueLimitExceeded, "queueLimitExceeded"},
                                                {C::refused, "refused"},
                                                {C::reservedOpcode, "reservedOpcode"},
                                                {C::noCommands, "noCommands"}});
};
} // namespace kadro

namespace quillon {

QuillonDaemonError::QuillonDaemonError(Case kind, Payload payload, const std::string& values)
    : CodedError(kind, payload,
                 kind == Case::refused
                     ? payload.message
                     : std::string(kadro::enumText(kind)) + (values.empty() ? "" : "(" + values + ")")) {}

QuillonDaemonError QuillonDaemonError::invalidPaths(QuillonWireError error) {
    const std::string text = error.what();
    return {Case::invalidPaths, {.pathError = std::move(error)}, text};
}

QuillonDaemonError QuillonDaemonError::peerRejected(PanelPeerCredentials peer) {
    return {Case::peerRejected,
            {.peer = peer},
            "pid " + std::to_string(peer.processIdentifier) + ", uid " + std::to_string(peer.userIdentifier)};
}

QuillonDaemonError QuillonDaemonError::unsafeSocketFolder(std::string reason) {
    return {Case::unsafeSocketFolder, {.message = reason}, reason};
}

QuillonDaemonError QuillonDaemonError::system(Case kind, int errorNumber) {
    return {kind, {.errorNumber = errorNumber}, std::to_string(errorNumber)};
}

QuillonDaemonError QuillonDaemonError::plain(Case kind) {
    return {kind, {}, {}};
}

QuillonDaemonError QuillonDaemonError::refused(std::string code, std::string message) {
    return {Case::refused, {.code = std::move(code), .message = std::move(message)}, {}};
}

QuillonDaemonError QuillonDaemonError::reservedOpcode(PanelOpcode opcode) {
    return {Case::reservedOpcode, {.opcode = opcode}, opcode.description()};
}

} // namespace quillon
