/*
 * Composes the text of a framing error once, at construction, showing only the values that belong
 * to its kind.
 */
#include "NorviQuillonKit/QuillonWire/PanelFrameError.h"

#include <fmt/format.h>

namespace quillon {

namespace {
std::string describe(PanelFrameError::Case kind, std::uint8_t byte, std::uint32_t length,
                     std::uint16_t version) {
    using C = PanelFrameError::Case;
    switch (kind) {
    case C::oversizedPayload:
        return fmt::format("oversizedPayload({})", length);
    case C::unknownOpcode:
        // Hexadecimal without padding: opcode 133 reads "unknownOpcode(0x85)", and flag bits 8
        // read "unknownFlagBits(0x8)".
        return fmt::format("unknownOpcode(0x{:X})", byte);
    case C::unknownFlagBits:
        return fmt::format("unknownFlagBits(0x{:X})", byte);
    case C::invalidFlags:
        return fmt::format("invalidFlags(flags: 0x{:X}, payloadLength: {})", byte, length);
    case C::unsupportedVersion:
        return fmt::format("unsupportedVersion({})", version);
    case C::invalidErrorFlags:
        return "invalidErrorFlags";
    }
    return "PanelFrameError";
}
} // namespace

// describe works on the parameters, not the members, so it does not depend on the order in which
// they are initialised.
PanelFrameError::PanelFrameError(Case kind, std::uint8_t byte, std::uint32_t length, std::uint16_t version)
    : kind_(kind), byte_(byte), length_(length), version_(version),
      text_(describe(kind, byte, length, version)) {}

} // namespace quillon
