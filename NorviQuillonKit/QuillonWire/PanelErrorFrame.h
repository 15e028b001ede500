#pragma once
#include "NorviQuillonKit/QuillonIdentity/SelfCoded.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace quillon {

// The body of an error frame: a code (never cut) and a message of at most 512 UTF-8 bytes.
class PanelErrorFrame {
public:
    static constexpr std::size_t maximumMessageByteCount = 512;

    PanelErrorFrame(std::string code, std::string_view message)
        : code_(std::move(code)), message_(bounded(message)) {}

    const std::string& code() const { return code_; }
    const std::string& message() const { return message_; }

    // Drops every NUL, then keeps whole characters (extended grapheme clusters) while their UTF-8
    // total stays within 512 bytes.
    static std::string bounded(std::string_view message);

    // {"code", "message"}; both optional when reading, an absent key giving empty text.
    kadro::Json toJson() const;
    static PanelErrorFrame fromJson(const kadro::Json& json, const std::string& path);

    friend bool operator==(const PanelErrorFrame&, const PanelErrorFrame&) = default;

private:
    std::string code_;
    std::string message_;
};

} // namespace quillon
