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
    : kind_(kind), payload_(std::move(payload)),
      text_(kind == Case::refused
                ? payload_.message
                : std::string(kadro::enumText(kind)) + (values.empty() ? "" : "(" + values + ")")) {}

QuillonDaemonError QuillonDaemonError::invalidPaths(QuillonWireError error) {
    const std::string text = error.what();
    Payload p;
    p.pathError = std::move(error);
    return {Case::invalidPaths, std::move(p), text};
}

QuillonDaemonError QuillonDaemonError::peerRejected(PanelPeerCredentials peer) {
    Payload p;
    p.peer = peer;
    return {Case::peerRejected, std::move(p),
            "pid " + std::to_string(peer.processIdentifier) + ", uid " + std::to_string(peer.userIdentifier)};
}

QuillonDaemonError QuillonDaemonError::unsafeSocketFolder(std::string reason) {
    Payload p;
    p.message = std::move(reason);
    const std::string text = p.message;
    return {Case::unsafeSocketFolder, std::move(p), text};
}

QuillonDaemonError QuillonDaemonError::system(Case kind, int errorNumber) {
    Payload p;
    p.errorNumber = errorNumber;
    return {kind, std::move(p), std::to_string(errorNumber)};
}

QuillonDaemonError QuillonDaemonError::plain(Case kind) {
    return {kind, {}, {}};
}

QuillonDaemonError QuillonDaemonError::refused(std::string code, std::string message) {
    Payload p;
    p.code = std::move(code);
    p.message = std::move(message);
    return {Case::refused, std::move(p), {}};
}

QuillonDaemonError QuillonDaemonError::reservedOpcode(PanelOpcode opcode) {
    Payload p;
    p.opcode = opcode;
    return {Case::reservedOpcode, std::move(p), opcode.description()};
}

} // namespace quillon
