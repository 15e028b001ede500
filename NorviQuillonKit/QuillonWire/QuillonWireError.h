#pragma once
#include "KadroShared/Core/Utils/CodedError.h"
#include "NorviQuillonKit/QuillonWire/PanelCapabilities.h"
#include "NorviQuillonKit/QuillonWire/PanelErrorFrame.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>

namespace quillon {

enum class QuillonWireFailure {
    // A body that cannot be written or read.
    payloadTooLarge,
    malformedPropertyList,
    errorBodyTooLarge,
    // A frame that breaks the framing rules.
    oversizedPayload,
    unknownOpcode,
    unknownFlagBits,
    invalidFlags,
    unsupportedVersion,
    invalidErrorFlags,
    // A hello or an acknowledgement that fails its check.
    incompatibleProtocol,
    requiredCapabilityMissing,
    invalidMagic,
    invalidKitVersion,
    invalidBundleIdentifier,
    invalidBuildVersion,
    invalidProcessIdentifier,
    // A daemon location that is unsafe or cannot be used.
    unsafeComponent,
    pathOutsideRoot,
    socketPathTooLong,
    // The process at the other end of the socket cannot be trusted.
    credentialsUnavailable,
    differentUser,
    // Why a request of the client ended without a result.
    timedOut,
    cancelled,
    duplicateTerminal,
    unexpectedResponse,
    remote,
    malformedResponse,
    progressHandlerAlreadyAttached,
    capacityExceeded,
    requestIDExhausted,
    disconnected
};

struct QuillonWireValues {
    std::int64_t size = 0;                       // payloadTooLarge: the encoded size
    std::uint8_t byte = 0;                       // the opcode, the offending flag bits or the flags
    std::uint32_t length = 0;                    // a frame's payload length
    std::uint16_t version = 0;                   // unsupportedVersion
    std::uint16_t local = 0;                     // incompatibleProtocol
    std::uint16_t remote = 0;                    // incompatibleProtocol
    PanelCapabilities missing{};                 // requiredCapabilityMissing
    std::string field{};                         // unsafeComponent
    std::string value{};                         // unsafeComponent
    std::filesystem::path location{};            // pathOutsideRoot, socketPathTooLong (the fallback socket)
    int systemError = 0;                         // credentialsUnavailable: errno
    uid_t peerUser = 0;                          // differentUser
    std::uint64_t requestId = 0;                 // the request cases
    std::uint8_t opcode = 0;                     // unexpectedResponse, malformedResponse
    std::optional<PanelErrorFrame> errorFrame{}; // remote
    friend bool operator==(const QuillonWireValues&, const QuillonWireValues&) = default;
};

// The wire layer's one error: framing, body coding, the handshake, daemon paths, the peer check
// and the client's request bookkeeping. The text is the case with its values, for logs.
class QuillonWireError : public kadro::CodedError<QuillonWireFailure, QuillonWireValues> {
public:
    // The cases without values.
    explicit QuillonWireError(Case kind) : QuillonWireError(kind, Payload{}) {}

    static QuillonWireError payloadTooLarge(std::int64_t size) {
        return {Case::payloadTooLarge, {.size = size}};
    }
    static QuillonWireError malformedPropertyList() { return QuillonWireError(Case::malformedPropertyList); }
    static QuillonWireError errorBodyTooLarge() { return QuillonWireError(Case::errorBodyTooLarge); }

    static QuillonWireError oversizedPayload(std::uint32_t length) {
        return {Case::oversizedPayload, {.length = length}};
    }
    static QuillonWireError unknownOpcode(std::uint8_t opcode) {
        return {Case::unknownOpcode, {.byte = opcode}};
    }
    static QuillonWireError unknownFlagBits(std::uint8_t bits) {
        return {Case::unknownFlagBits, {.byte = bits}};
    }
    static QuillonWireError invalidFlags(std::uint8_t flags, std::uint32_t payloadLength) {
        return {Case::invalidFlags, {.byte = flags, .length = payloadLength}};
    }
    static QuillonWireError unsupportedVersion(std::uint16_t version) {
        return {Case::unsupportedVersion, {.version = version}};
    }
    static QuillonWireError invalidErrorFlags() { return QuillonWireError(Case::invalidErrorFlags); }

    static QuillonWireError incompatibleProtocol(std::uint16_t local, std::uint16_t remote) {
        return {Case::incompatibleProtocol, {.local = local, .remote = remote}};
    }
    static QuillonWireError requiredCapabilityMissing(PanelCapabilities missing) {
        return {Case::requiredCapabilityMissing, {.missing = missing}};
    }

    static QuillonWireError unsafeComponent(std::string field, std::string value) {
        return {Case::unsafeComponent, {.field = std::move(field), .value = std::move(value)}};
    }
    static QuillonWireError pathOutsideRoot(std::filesystem::path location) {
        return {Case::pathOutsideRoot, {.location = std::move(location)}};
    }
    // Carries the fallback socket's path.
    static QuillonWireError socketPathTooLong(std::filesystem::path fallback) {
        return {Case::socketPathTooLong, {.location = std::move(fallback)}};
    }

    static QuillonWireError credentialsUnavailable(int systemError) {
        return {Case::credentialsUnavailable, {.systemError = systemError}};
    }
    static QuillonWireError differentUser(uid_t peerUser) {
        return {Case::differentUser, {.peerUser = peerUser}};
    }

    static QuillonWireError timedOut(std::uint64_t id) { return {Case::timedOut, {.requestId = id}}; }
    static QuillonWireError cancelled(std::uint64_t id) { return {Case::cancelled, {.requestId = id}}; }
    static QuillonWireError duplicateTerminal(std::uint64_t id) {
        return {Case::duplicateTerminal, {.requestId = id}};
    }
    static QuillonWireError unexpectedResponse(std::uint64_t id, std::uint8_t opcode) {
        return {Case::unexpectedResponse, {.requestId = id, .opcode = opcode}};
    }
    static QuillonWireError remote(std::uint64_t id, PanelErrorFrame frame) {
        return {Case::remote, {.requestId = id, .errorFrame = std::move(frame)}};
    }
    static QuillonWireError malformedResponse(std::uint64_t id, std::uint8_t opcode) {
        return {Case::malformedResponse, {.requestId = id, .opcode = opcode}};
    }
    static QuillonWireError progressHandlerAlreadyAttached(std::uint64_t id) {
        return {Case::progressHandlerAlreadyAttached, {.requestId = id}};
    }
    static QuillonWireError capacityExceeded() { return QuillonWireError(Case::capacityExceeded); }
    static QuillonWireError requestIDExhausted() { return QuillonWireError(Case::requestIDExhausted); }
    static QuillonWireError disconnected() { return QuillonWireError(Case::disconnected); }

    // A body coding case (payloadTooLarge, malformedPropertyList, errorBodyTooLarge).
    bool isCoding() const;
    // A framing case (oversizedPayload .. invalidErrorFlags).
    bool isFraming() const;

    std::int64_t size() const { return payload().size; }
    std::uint8_t byte() const { return payload().byte; }
    std::uint32_t length() const { return payload().length; }
    std::uint16_t version() const { return payload().version; }
    std::uint16_t local() const { return payload().local; }
    std::uint16_t remote() const { return payload().remote; }
    PanelCapabilities missing() const { return payload().missing; }
    const std::string& field() const { return payload().field; }
    const std::string& value() const { return payload().value; }
    const std::filesystem::path& location() const { return payload().location; }
    int systemError() const { return payload().systemError; }
    uid_t peerUser() const { return payload().peerUser; }
    std::uint64_t requestId() const { return payload().requestId; }
    std::uint8_t opcode() const { return payload().opcode; }
    const std::optional<PanelErrorFrame>& errorFrame() const { return payload().errorFrame; }

private:
    QuillonWireError(Case kind, Payload payload);
};

} // namespace quillon
