/*
 * Describes a failed request as a case plus the values that belong to it. The named factories are
 * the way to build one, as the constructor taking the values is private, and each fills in just
 * what its case carries. The constructor also prepares the text that what() returns, so the
 * accessors and what() only read stored state.
 */
#pragma once
#include "NorviQuillonKit/QuillonWire/PanelErrorFrame.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

namespace quillon {

// Why a request of the client ended without a result.
class PanelRequestRegistryError : public std::exception {
public:
    enum class Case {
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

    static PanelRequestRegistryError timedOut(std::uint64_t id) { return {Case::timedOut, id}; }
    static PanelRequestRegistryError cancelled(std::uint64_t id) { return {Case::cancelled, id}; }
    static PanelRequestRegistryError duplicateTerminal(std::uint64_t id) {
        return {Case::duplicateTerminal, id};
    }
    static PanelRequestRegistryError unexpectedResponse(std::uint64_t id, std::uint8_t opcode) {
        return {Case::unexpectedResponse, id, opcode};
    }
    // The opcode is passed as 0, meaning none, only to reach the frame argument behind it.
    static PanelRequestRegistryError remote(std::uint64_t id, PanelErrorFrame frame) {
        return {Case::remote, id, 0, std::move(frame)};
    }
    static PanelRequestRegistryError malformedResponse(std::uint64_t id, std::uint8_t opcode) {
        return {Case::malformedResponse, id, opcode};
    }
    static PanelRequestRegistryError progressHandlerAlreadyAttached(std::uint64_t id) {
        return {Case::progressHandlerAlreadyAttached, id};
    }
    // This case and the two below belong to no single request, so they carry id 0.
    static PanelRequestRegistryError capacityExceeded() { return {Case::capacityExceeded, 0}; }
    static PanelRequestRegistryError requestIDExhausted() { return {Case::requestIDExhausted, 0}; }
    static PanelRequestRegistryError disconnected() { return {Case::disconnected, 0}; }

    Case kind() const { return kind_; }
    std::uint64_t requestId() const { return requestId_; }
    std::uint8_t opcode() const { return opcode_; }
    const std::optional<PanelErrorFrame>& errorFrame() const { return errorFrame_; }

    // The pointer stays good as long as this error exists and is not assigned to; nothing is
    // formatted here, which keeps the call noexcept.
    const char* what() const noexcept override { return text_.c_str(); }
    // The text is not compared, because it is derived from the four values that are.
    friend bool operator==(const PanelRequestRegistryError& a, const PanelRequestRegistryError& b) {
        return a.kind_ == b.kind_ && a.requestId_ == b.requestId_ && a.opcode_ == b.opcode_ &&
               a.errorFrame_ == b.errorFrame_;
    }

private:
    PanelRequestRegistryError(Case kind, std::uint64_t id, std::uint8_t opcode = 0,
                              std::optional<PanelErrorFrame> frame = std::nullopt);

    Case kind_;
    std::uint64_t requestId_;
    std::uint8_t opcode_;
    std::optional<PanelErrorFrame> errorFrame_;
    std::string text_;
};

} // namespace quillon
