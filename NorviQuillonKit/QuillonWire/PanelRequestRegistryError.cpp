/*
 * Builds the error's text once, in the constructor, from the case name and whichever values are
 * present.
 */
#include "NorviQuillonKit/QuillonWire/PanelRequestRegistryError.h"

#include <fmt/format.h>

namespace quillon {

namespace {
const char* caseName(PanelRequestRegistryError::Case kind) {
    using C = PanelRequestRegistryError::Case;
    switch (kind) {
    case C::timedOut:
        return "timedOut";
    case C::cancelled:
        return "cancelled";
    case C::duplicateTerminal:
        return "duplicateTerminal";
    case C::unexpectedResponse:
        return "unexpectedResponse";
    case C::remote:
        return "remote";
    case C::malformedResponse:
        return "malformedResponse";
    case C::progressHandlerAlreadyAttached:
        return "progressHandlerAlreadyAttached";
    case C::capacityExceeded:
        return "capacityExceeded";
    case C::requestIDExhausted:
        return "requestIDExhausted";
    case C::disconnected:
        return "disconnected";
    }
    // Reached only by a value outside the enumeration, since every case returns above.
    return "PanelRequestRegistryError";
}
} // namespace

// Opcode 0 and an absent frame are left out of the text, while the request id is shown even when
// it is 0. Case unexpectedResponse with id 7 and opcode 0x2A reads "unexpectedResponse(request 7,
// opcode 0x2A)". The frame has been moved from by then, so the body reads `errorFrame_`.
PanelRequestRegistryError::PanelRequestRegistryError(Case kind, std::uint64_t id, std::uint8_t opcode,
                                                     std::optional<PanelErrorFrame> frame)
    : kind_(kind), requestId_(id), opcode_(opcode), errorFrame_(std::move(frame)) {
    text_ = fmt::format("{}(request {}", caseName(kind), id);
    if (opcode) text_ += fmt::format(", opcode 0x{:X}", opcode);
    if (errorFrame_) text_ += fmt::format(", code {}", errorFrame_->code());
    text_ += ")";
}

} // namespace quillon
