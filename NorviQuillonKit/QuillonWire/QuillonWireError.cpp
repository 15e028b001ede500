/*
 * Gives each wire error its text, the case name followed by the values worth showing, and sorts
 * cases into the coding and framing groups. The constructor joins the name from the table with the
 * output of values() and passes the result to the base class along with the case and its payload.
 * Two of the functions depend on the order in which the cases are declared, so that order is part
 * of the contract.
 */
#include "NorviQuillonKit/QuillonWire/QuillonWireError.h"

#include "KadroShared/Core/Coding/EnumTexts.h"

#include <fmt/format.h>

namespace kadro {
// Holds one row for each case, in the order of the enumeration. A new case needs its row here,
// because the constructor looks up the name of whatever case it is given.
template <> struct EnumTexts<quillon::QuillonWireError::Case> {
    using C = quillon::QuillonWireError::Case;
    static constexpr auto table =
        textTable<C>({{C::payloadTooLarge, "payloadTooLarge"},
                      {C::malformedPropertyList, "malformedPropertyList"},
                      {C::errorBodyTooLarge, "errorBodyTooLarge"},
                      {C::oversizedPayload, "oversizedPayload"},
                      {C::unknownOpcode, "unknownOpcode"},
                      {C::unknownFlagBits, "unknownFlagBits"},
                      {C::invalidFlags, "invalidFlags"},
                      {C::unsupportedVersion, "unsupportedVersion"},
                      {C::invalidErrorFlags, "invalidErrorFlags"},
                      {C::incompatibleProtocol, "incompatibleProtocol"},
                      {C::requiredCapabilityMissing, "requiredCapabilityMissing"},
                      {C::invalidMagic, "invalidMagic"},
                      {C::invalidKitVersion, "invalidKitVersion"},
                      {C::invalidBundleIdentifier, "invalidBundleIdentifier"},
                      {C::invalidBuildVersion, "invalidBuildVersion"},
                      {C::invalidProcessIdentifier, "invalidProcessIdentifier"},
                      {C::unsafeComponent, "unsafeComponent"},
                      {C::pathOutsideRoot, "pathOutsideRoot"},
                      {C::socketPathTooLong, "socketPathTooLong"},
                      {C::credentialsUnavailable, "credentialsUnavailable"},
                      {C::differentUser, "differentUser"},
                      {C::timedOut, "timedOut"},
                      {C::cancelled, "cancelled"},
                      {C::duplicateTerminal, "duplicateTerminal"},
                      {C::unexpectedResponse, "unexpectedResponse"},
                      {C::remote, "remote"},
                      {C::malformedResponse, "malformedResponse"},
                      {C::progressHandlerAlreadyAttached, "progressHandlerAlreadyAttached"},
                      {C::capacityExceeded, "capacityExceeded"},
                      {C::requestIDExhausted, "requestIDExhausted"},
                      {C::disconnected, "disconnected"}});
};
} // namespace kadro

namespace quillon {

namespace {
using C = QuillonWireError::Case;

// The values a case shows in its text, after its name; empty for the cases shown by name alone.
std::string values(C kind, const QuillonWireError::Payload& p) {
    // Some cases carry values that the text leaves out: payloadTooLarge, incompatibleProtocol and
    // requiredCapabilityMissing show their name alone, and their details are read through the
    // accessors.
    switch (kind) {
    case C::oversizedPayload:
        return fmt::format("({})", p.length);
    case C::unknownOpcode:
    case C::unknownFlagBits:
        return fmt::format("(0x{:X})", p.byte);
    case C::invalidFlags:
        return fmt::format("(flags: 0x{:X}, payloadLength: {})", p.byte, p.length);
    case C::unsupportedVersion:
        return fmt::format("({})", p.version);
    case C::unsafeComponent:
        return fmt::format("(field: \"{}\", value: \"{}\")", p.field, p.value);
    case C::pathOutsideRoot:
    case C::socketPathTooLong:
        return fmt::format("({})", p.location.string());
    case C::credentialsUnavailable:
        return fmt::format("(errno {})", p.systemError);
    case C::differentUser:
        return fmt::format("(peer user {})", p.peerUser);
    default:
        break;
    }
    // Relies on timedOut being the first of the request cases and on all of them coming last. A
    // case declared after it gets the request text below, and one declared before it without a
    // branch above shows no values.
    if (kind < C::timedOut) return {};
    std::string text = fmt::format("(request {}", p.requestId);
    // Zero means that the case has no opcode. A remote error for request 7 whose frame has code 3
    // gives "(request 7, code 3)".
    if (p.opcode) text += fmt::format(", opcode 0x{:X}", p.opcode);
    if (p.errorFrame) text += fmt::format(", code {}", p.errorFrame->code());
    return text + ")";
}
} // namespace

// The payload is copied into the base, not moved, because values() reads it in the same argument
// list and the order in which arguments are evaluated is not fixed.
QuillonWireError::QuillonWireError(Case kind, Payload payload)
    : CodedError(kind, payload, std::string(kadro::enumText(kind)) + values(kind, payload)) {}

bool QuillonWireError::isCoding() const {
    // Names its cases one by one, so unlike isFraming it does not depend on their order.
    return isOneOf({C::payloadTooLarge, C::malformedPropertyList, C::errorBodyTooLarge});
}

bool QuillonWireError::isFraming() const {
    // A range test over the declaration order: a case placed between these two counts as framing,
    // and a framing case placed elsewhere is missed.
    return kind() >= C::oversizedPayload && kind() <= C::invalidErrorFlags;
}

} // namespace quillon
