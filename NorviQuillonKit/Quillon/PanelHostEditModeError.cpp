/*
 * Formats the message once, at construction, so what() can hand out stored text without
 * allocating; a base of 26 reads as 0x1a.
 */
#include "NorviQuillonKit/Quillon/PanelHostEditModeError.h"

#include <fmt/format.h>

namespace quillon {

PanelHostEditModeError::PanelHostEditModeError(Case kind, std::uint16_t value) : kind_(kind), value_(value) {
    text_ = kind == Case::unsupportedBase ? fmt::format("unsupported host edit mode base 0x{:x}", value)
                                          : fmt::format("unknown host edit mode modifiers 0x{:x}", value);
}

} // namespace quillon
