#pragma once
#include "NorviQuillonKit/QuillonWire/PanelCapabilities.h"
#include "NorviQuillonKit/QuillonWire/PanelErrorFrame.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <sys/types.h>

namespace quillon {

// The wire layer's one error: framing, body coding, the handshake, daemon paths, the peer check
// and the client's request bookkeeping. The text is the case with its values, for logs.
class QuillonWireError : public std::exception {
public:
    enum class Case {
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

    struct Payload {
        std::int64_t size = 0;                     // payloadTooLarge: the encoded size
        std::uint8_t byte = 0;                     // the opcode, the offending flag bits or the flags
        std::uint32_t length = 0;                  // a frame's payload length
        std::uint16_t version = 0;                 // unsupportedVersion
        std::uint16_t local = 0;                   // incompatibleProtocol
        std::uint16_t remote = 0;                  // incompatibleProtocol
        PanelCapabilities missing;                 // requiredCapabilityMissing
        std::string field;                         // unsafeComponent
        std::string value;                         // unsafeComponent
        std::filesystem::path location;            // pathOutsideRoot, socketPathTooLong (the fallback socket)
        int systemError = 0;                       // credentialsUnavailable: errno
        uid_t peerUser = 0;                        // differentUser
        std::uint64_t requestId = 0;               // the request cases
        std::uint8_t opcode = 0;                   // unexpectedResponse, malformedResponse
        std::optional<PanelErrorFrame> errorFrame; // remote
        friend bool operator==(const Payload&, const Payload&) = default;
    };

    // The cases without values.
    explicit QuillonWireError(Case kind) : QuillonWireError(kind, Payload{}) {}

    static QuillonWireError payloadTooLarge(std::int64_t size) {
        Payload p;
        p.size = size;
        return {Case::payloadTooLarge, std::move(p)};
    }
    static QuillonWireError malformedPropertyList() { return QuillonWireError(Case::malformedPropertyList); }
    static QuillonWireError errorBodyTooLarge() { return QuillonWireError(Case::errorBodyTooLarge); }

    static QuillonWireError oversizedPayload(std::uint32_t length) {
        Payload p;
        p.length = length;
        return {Case::oversizedPayload, std::move(p)};
    }
    static QuillonWireError unknownOpcode(std::uint8_t opcode) {
        Payload p;
        p.byte = opcode;
        return {Case::unknownOpcode, std::move(p)};
    }
    static QuillonWireError unknownFlagBits(std::uint8_t bits) {
        Payload p;
        p.byte = bits;
        return {Case::unknownFlagBits, std::move(p)};
    }
    static QuillonWireError invalidFlags(std::uint8_t flags, std::uint32_t payloadLength) {
        Payload p;
        p.byte = flags;
        p.length = payloadLength;
        return {Case::invalidFlags, std::move(p)};
    }
    static QuillonWireError unsupportedVersion(std::uint16_t version) {
        Payload p;
        p.version = version;
        return {Case::unsupportedVersion, std::move(p)};
    }
    static QuillonWireError invalidErrorFlags() { return QuillonWireError(Case::invalidErrorFlags); }

    static QuillonWireError incompatibleProtocol(std::uint16_t local, std::uint16_t remote) {
        Payload p;
        p.local = local;
        p.remote = remote;
        return {Case::incompatibleProtocol, std::move(p)};
    }
    static QuillonWireError requiredCapabilityMissing(PanelCapabilities missing) {
        Payload p;
        p.missing = missing;
        return {Case::requiredCapabilityMissing, std::move(p)};
    }

    static QuillonWireError unsafeComponent(std::string field, std::string value) {
        Payload p;
        p.field = std::move(field);
        p.value = std::move(value);
        return {Case::unsafeComponent, std::move(p)};
    }
    static QuillonWireError pathOutsideRoot(std::filesystem::path location) {
        Payload p;
        p.location = std::move(location);
        return {Case::pathOutsideRoot, std::move(p)};
    }
    // Carries the fallback socket's path.
    static QuillonWireError socketPathTooLong(std::filesystem::path fallback) {
        Payload p;
        p.location = std::move(fallback);
        return {Case::socketPathTooLong, std::move(p)};
    }

    static QuillonWireError credentialsUnavailable(int systemError) {
        Payload p;
        p.systemError = systemError;
        return {Case::credentialsUnavailable, std::move(p)};
    }
    static QuillonWireError differentUser(uid_t peerUser) {
        Payload p;
        p.peerUser = peerUser;
        return {Case::differentUser, std::move(p)};
    }

    static QuillonWireError timedOut(std::uint64_t id) {
        Payload p;
        p.requestId = id;
        return {Case::timedOut, std::move(p)};
    }
    static QuillonWireError cancelled(std::uint64_t id) {
        Payload p;
        p.requestId = id;
        return {Case::cancelled, std::move(p)};
    }
    static QuillonWireError duplicateTerminal(std::uint64_t id) {
        Payload p;
        p.requestId = id;
        return {Case::duplicateTerminal, std::move(p)};
    }
    static QuillonWireError unexpectedResponse(std::uint64_t id, std::uint8_t opcode) {
        Payload p;
        p.requestId = id;
        p.opcode = opcode;
        return {Case::unexpectedResponse, std::move(p)};
    }
    static QuillonWireError remote(std::uint64_t id, PanelErrorFrame frame) {
        Payload p;
        p.requestId = id;
        p.errorFrame = std::move(frame);
        return {Case::remote, std::move(p)};
    }
    static QuillonWireError malformedResponse(std::uint64_t id, std::uint8_t opcode) {
        Payload p;
        p.requestId = id;
        p.opcode = opcode;
        return {Case::malformedResponse, std::move(p)};
    }
    static QuillonWireError progressHandlerAlreadyAttached(std::uint64_t id) {
        Payload p;
        p.requestId = id;
        return {Case::progressHandlerAlreadyAttached, std::move(p)};
    }
    static QuillonWireError capacityExceeded() { return QuillonWireError(Case::capacityExceeded); }
    static QuillonWireError requestIDExhausted() { return QuillonWireError(Case::requestIDExhausted); }
    static QuillonWireError disconnected() { return QuillonWireError(Case::disconnected); }

    Case kind() const { return kind_; }
    bool isOneOf(std::initializer_list<Case> cases) const;
    // A body coding case (payloadTooLarge, malformedPropertyList, errorBodyTooLarge).
    bool isCoding() const;
    // A framing case (oversizedPayload .. invalidErrorFlags).
    bool isFraming() const;
    const Payload& payload() const { return payload_; }

    std::int64_t size() const { return payload_.size; }
    std::uint8_t byte() const { return payload_.byte; }
    std::uint32_t length() const { return payload_.length; }
    std::uint16_t version() const { return payload_.version; }
    std::uint16_t local() const { return payload_.local; }
    std::uint16_t remote() const { return payload_.remote; }
    PanelCapabilities missing() const { return payload_.missing; }
    const std::string& field() const { return payload_.field; }
    const std::string& value() const { return payload_.value; }
    const std::filesystem::path& location() const { return payload_.location; }
    int systemError() const { return payload_.systemError; }
    uid_t peerUser() const { return payload_.peerUser; }
    std::uint64_t requestId() const { return payload_.requestId; }
    std::uint8_t opcode() const { return payload_.opcode; }
    const std::optional<PanelErrorFrame>& errorFrame() const { return payload_.errorFrame; }

    const char* what() const noexcept override { return text_.c_str(); }
    friend bool operator==(const QuillonWireError& a, const QuillonWireError& b) {
        return a.kind_ == b.kind_ && a.payload_ == b.payload_;
    }

private:
    QuillonWireError(Case kind, Payload payload);

    Case kind_;
    Payload payload_;
    std::string text_;
};

} // namespace quillon
