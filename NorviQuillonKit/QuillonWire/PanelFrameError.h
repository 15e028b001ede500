/*
 * Describes a broken framing rule as a kind and the header values that show it. Each factory fills
 * the fields its kind uses and sets the others to zero, so a reader should look at kind before any
 * value. The text is derived from these fields when the error is made.
 */
#pragma once
#include <cstdint>
#include <exception>
#include <string>

namespace quillon {

// A frame that breaks the framing rules, on writing or on reading.
class PanelFrameError : public std::exception {
public:
    enum class Case {
        oversizedPayload,
        unknownOpcode,
        unknownFlagBits,
        invalidFlags,
        unsupportedVersion,
        invalidErrorFlags
    };

    static PanelFrameError oversizedPayload(std::uint32_t length) {
        return {Case::oversizedPayload, 0, length, 0};
    }
    static PanelFrameError unknownOpcode(std::uint8_t opcode) { return {Case::unknownOpcode, opcode, 0, 0}; }
    static PanelFrameError unknownFlagBits(std::uint8_t bits) { return {Case::unknownFlagBits, bits, 0, 0}; }
    // Keeps both values because this kind is about their disagreement, for example flags 0x01 with
    // a length of 0.
    static PanelFrameError invalidFlags(std::uint8_t flags, std::uint32_t payloadLength) {
        return {Case::invalidFlags, flags, payloadLength, 0};
    }
    static PanelFrameError unsupportedVersion(std::uint16_t version) {
        return {Case::unsupportedVersion, 0, 0, version};
    }
    static PanelFrameError invalidErrorFlags() { return {Case::invalidErrorFlags, 0, 0, 0}; }

    Case kind() const { return kind_; }
    // The opcode (unknownOpcode), the offending bits (unknownFlagBits) or the flags (invalidFlags).
    std::uint8_t byte() const { return byte_; }
    // The payload length (oversizedPayload, invalidFlags).
    std::uint32_t length() const { return length_; }
    std::uint16_t version() const { return version_; }

    // Returns text already stored, so nothing is allocated here; the pointer is good only while
    // this error lives unchanged.
    const char* what() const noexcept override { return text_.c_str(); }
    friend bool operator==(const PanelFrameError& a, const PanelFrameError& b) {
        // text_ is left out because it follows from the four fields compared.
        return a.kind_ == b.kind_ && a.byte_ == b.byte_ && a.length_ == b.length_ && a.version_ == b.version_;
    }

private:
    PanelFrameError(Case kind, std::uint8_t byte, std::uint32_t length, std::uint16_t version);

    Case kind_;
    std::uint8_t byte_;
    std::uint32_t length_;
    std::uint16_t version_;
    std::string text_;
};

} // namespace quillon
