#include "NorviQuillonKit/Quillon/PanelTaskFailure.h"

#include "KadroShared/Core/Coding/DecodingError.h"
#include "KadroShared/Core/Utils/UnicodeText.h"

#include <algorithm>

namespace quillon {

PanelTaskFailure::PanelTaskFailure(Code code, std::string message)
    : code_(code), message_(bounded(std::move(message))) {}

PanelTaskFailure PanelTaskFailure::unsupported(PanelTaskFamily family) {
    return {Code::unsupportedTask,
            "task family " + std::string(caseName(family)) + " is not implemented by this panel"};
}

std::optional<PanelTaskFailure::Code> PanelTaskFailure::code(std::uint32_t rawValue) {
    if (rawValue < 1 || rawValue > 6) return std::nullopt;
    return static_cast<Code>(rawValue);
}

std::string PanelTaskFailure::bounded(std::string message) {
    std::erase(message, '\0');
    if (message.size() <= maximumMessageByteCount) return message;
    // Characters are measured in a window reaching well past the bound, so that a character which
    // crosses it is seen whole (grapheme boundaries before the cut do not depend on the text after it).
    constexpr std::size_t lookAhead = 256;
    std::size_t kept = 0;
    while (kept < maximumMessageByteCount) {
        const auto window =
            std::string_view(message).substr(kept, maximumMessageByteCount - kept + lookAhead);
        const auto length = kadro::UnicodeText::firstCharacterLength(window);
        if (length == 0 || kept + length > maximumMessageByteCount) break;
        kept += length;
    }
    message.resize(kept);
    return message;
}

kadro::Json PanelTaskFailure::toJson() const {
    return kadro::Json{{"code", static_cast<std::uint32_t>(code_)}, {"message", message_}};
}

PanelTaskFailure PanelTaskFailure::fromJson(const kadro::Json& json, const std::string& path) {
    const kadro::KeyedDecoder d(json, path);
    const auto raw = d.required<std::uint32_t>("code");
    const auto known = code(raw);
    if (!known)
        throw kadro::DecodingError(d.pathOf("code"), "unknown task failure code " + std::to_string(raw));
    return {*known, d.required<std::string>("message")};
}

} // namespace quillon
