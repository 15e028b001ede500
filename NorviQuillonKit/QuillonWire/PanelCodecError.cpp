/*
 * Gives each kind of codec error its own name as fixed text; the size is not part of it.
 */
#include "NorviQuillonKit/QuillonWire/PanelCodecError.h"

namespace quillon {

const char* PanelCodecError::what() const noexcept {
    switch (kind_) {
    case Case::payloadTooLarge:
        return "payloadTooLarge";
    case Case::malformedPropertyList:
        return "malformedPropertyList";
    case Case::errorBodyTooLarge:
        return "errorBodyTooLarge";
    }
    // Reached only by a value outside the enumerators.
    return "PanelCodecError";
}

} // namespace quillon
