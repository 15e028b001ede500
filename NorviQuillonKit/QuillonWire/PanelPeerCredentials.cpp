/*
 * Asks the kernel who is at the other end of a socket and compares that user with our own. Every
 * failure becomes an exception, so a returned value always has a positive process id.
 */
#include "NorviQuillonKit/QuillonWire/PanelPeerCredentials.h"

#include "NorviQuillonKit/QuillonWire/QuillonWireError.h"

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

namespace quillon {

PanelPeerCredentials PanelPeerCredentials::of(int socket) {
    ucred credentials{};
    socklen_t length = sizeof credentials;
    if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        throw QuillonWireError::credentialsUnavailable(errno);
    // A socket that was never connected reports no process.
    if (length != sizeof credentials || credentials.pid <= 0)
        throw QuillonWireError::credentialsUnavailable(ENOTCONN);
    return {credentials.pid, credentials.uid, credentials.gid};
}

PanelPeerCredentials PanelPeerCredentials::requireSameUser(int socket) {
    auto peer = of(socket);
    // Compares with the effective user, not the real one; the error carries the peer's user id.
    if (peer.userIdentifier != ::geteuid()) throw QuillonWireError::differentUser(peer.userIdentifier);
    return peer;
}

} // namespace quillon
