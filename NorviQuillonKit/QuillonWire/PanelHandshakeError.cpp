/*
 * Maps a handshake error's kind to the enumerator's name as a string literal, so the text needs no
 * allocation and outlives the exception.
 */
#include "NorviQuillonKit/QuillonWire/PanelHandshakeError.h"

namespace quillon {

const char* PanelHandshakeError::what() const noexcept {
    switch (kind_) {
    case Case::incompatibleProtocol:
        return "incompatibleProtocol";
    case Case::requiredCapabilityMissing:
        return "requiredCapabilityMissing";
    case Case::invalidMagic:
        return "invalidMagic";
    case Case::invalidKitVersion:
        return "invalidKitVersion";
    case Case::invalidBundleIdentifier:
        return "invalidBundleIdentifier";
    case Case::invalidBuildVersion:
        return "invalidBuildVersion";
    case Case::invalidProcessIdentifier:
        return "invalidProcessIdentifier";
    }
    // Reached only if kind_ holds a value outside the enumerators.
    return "PanelHandshakeError";
}

} // namespace quillon
