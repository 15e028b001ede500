/*
 * Formats an opcode as hex text and supplies the kit's reserved set.
 */
#include "NorviQuillonKit/QuillonWire/PanelOpcode.h"

#include <fmt/format.h>

namespace quillon {

std::string PanelOpcode::description() const {
    return fmt::format("0x{:X}", rawValue);
}

const std::set<PanelOpcode>& PanelOpcode::reservedByKit() {
    // Built once, on the first call; a new reserved constant must also be added here.
    static const std::set<PanelOpcode> set{hello, stateSubscribe, cancel, shutdown, ping, helloAck,
                                           state, progress,       result, error,    pong};
    return set;
}

} // namespace quillon
