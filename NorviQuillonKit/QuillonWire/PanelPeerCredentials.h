#pragma once
#include <sys/types.h>

namespace quillon {

// Who is at the other end of a connected Unix-domain socket, as the kernel reports it.
struct PanelPeerCredentials {
    pid_t processIdentifier = 0;
    uid_t userIdentifier = 0;
    gid_t groupIdentifier = 0;

    // Throws QuillonWireError::credentialsUnavailable.
    static PanelPeerCredentials of(int socket);

    // The check both ends make on every connection before anything else: the peer must run as our
    // own effective user. Returns its credentials (the daemon compares the process id with the
    // hello's); throws QuillonWireError.
    static PanelPeerCredentials requireSameUser(int socket);

    friend bool operator==(const PanelPeerCredentials&, const PanelPeerCredentials&) = default;
};

} // namespace quillon
