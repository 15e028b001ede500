/*
 * Composes the peer error's text at construction.
 */
#include "NorviQuillonKit/QuillonWire/PanelPeerError.h"

#include <fmt/format.h>

namespace quillon {

// The message shows only the value that belongs to the kind: the peer's user or the errno.
PanelPeerError::PanelPeerError(Case kind, int systemError, uid_t peerUser)
    : kind_(kind), systemError_(systemError), peerUser_(peerUser),
      text_(kind == Case::differentUser ? fmt::format("differentUser(peer user {})", peerUser)
                                        : fmt::format("credentialsUnavailable(errno {})", systemError)) {}

} // namespace quillon
