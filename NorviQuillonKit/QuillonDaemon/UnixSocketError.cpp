#include "NorviQuillonKit/QuillonDaemon/UnixSocketError.h"

#include "KadroShared/Core/Coding/EnumTexts.h"

namespace kadro {
template <> struct EnumTexts<quillon::UnixSocketError::Case> {
    using C = quillon::UnixSocketError::Case;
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
                                                {C::connectionClosed, "connectionClosed"},
                                                {C::queueLimitExceeded, "queueLimitExceeded"}});
};
} // namespace kadro

namespace quillon {

UnixSocketError::UnixSocketError(Case kind, std::string payload)
    : kind_(kind), text_(std::string(kadro::enumText(kind)) + (payload.empty() ? "" : "(" + payload + ")")) {}

UnixSocketError UnixSocketError::invalidPaths(PanelPathError error) {
    UnixSocketError e(Case::invalidPaths, error.what());
    e.pathError_ = std::move(error);
    return e;
}

UnixSocketError UnixSocketError::peerRejected(PanelPeerCredentials peer) {
    UnixSocketError e(Case::peerRejected, "pid " + std::to_string(peer.processIdentifier) + ", uid " +
                                              std::to_string(peer.userIdentifier));
    e.peer_ = peer;
    return e;
}

UnixSocketError UnixSocketError::system(Case kind, int errorNumber) {
    UnixSocketError e(kind, std::to_string(errorNumber));
    e.errorNumber_ = errorNumber;
    return e;
}

UnixSocketError UnixSocketError::plain(Case kind) {
    return UnixSocketError(kind, {});
}

} // namespace quillon
