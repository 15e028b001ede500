#pragma once
#include "NorviQuillonKit/Quillon/PanelTaskFamily.h"
#include "NorviQuillonKit/Quillon/QuillonABI.h"
#include "NorviQuillonKit/QuillonIdentity/SelfCoded.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace quillon {

// Why a drop task failed. The message holds no NUL and at most 512 UTF-8 bytes, cut at a whole
// user-perceived character.
class PanelTaskFailure {
public:
    using Code = TaskFailureCode;
    static constexpr std::size_t maximumMessageByteCount = 512;

    PanelTaskFailure(Code code, std::string message);
    // The failure of a family a handler does not implement.
    static PanelTaskFailure unsupported(PanelTaskFamily family);
    static std::optional<Code> code(std::uint32_t rawValue);
    // Without NUL characters and within `maximumMessageByteCount` bytes.
    static std::string bounded(std::string message);

    Code code() const { return code_; }
    const std::string& message() const { return message_; }

    kadro::Json toJson() const;
    static PanelTaskFailure fromJson(const kadro::Json& json, const std::string& path);

    friend bool operator==(const PanelTaskFailure& a, const PanelTaskFailure& b) {
        return a.code_ == b.code_ && a.message_ == b.message_;
    }

private:
    Code code_;
    std::string message_;
};

} // namespace quillon
