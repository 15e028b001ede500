/*
 * Carries the offending 16-bit value together with the reason it was refused. The private
 * constructor is reached through one factory per case, which keeps kind, value and message
 * consistent.
 */
#pragma once
#include <cstdint>
#include <exception>
#include <string>

namespace quillon {

// A host edit mode that this kit cannot read.
class PanelHostEditModeError : public std::exception {
public:
    enum class Case { unsupportedBase, unknownModifierBits };

    static PanelHostEditModeError unsupportedBase(std::uint16_t base) {
        return {Case::unsupportedBase, base};
    }
    static PanelHostEditModeError unknownModifierBits(std::uint16_t bits) {
        return {Case::unknownModifierBits, bits};
    }

    Case kind() const { return kind_; }
    std::uint16_t value() const { return value_; }
    const char* what() const noexcept override { return text_.c_str(); }
    // The text is left out because it is derived from the other two.
    friend bool operator==(const PanelHostEditModeError& a, const PanelHostEditModeError& b) {
        return a.kind_ == b.kind_ && a.value_ == b.value_;
    }

private:
    PanelHostEditModeError(Case kind, std::uint16_t value);

    Case kind_;
    std::uint16_t value_;
    std::string text_;
};

} // namespace quillon
