/*
 * Builds failures whose message is bounded on every path, since the constructor does the trimming
 * and both the factory and the decoder go through it. In JSON the code travels as a number.
 */
#include "NorviQuillonKit/Quillon/PanelTaskFailure.h"

#include "KadroShared/Core/Coding/DecodingError.h"
#include "KadroShared/Core/Utils/WholeCharacters.h"

#include <algorithm>

namespace quillon {

PanelTaskFailure::PanelTaskFailure(Code code, std::string message)
    : code_(code), message_(bounded(std::move(message))) {}

PanelTaskFailure PanelTaskFailure::unsupported(PanelTaskFamily family) {
    return {Code::unsupportedTask,
            "task family " + std::string(caseName(family)) + " is not implemented by this panel"};
}

std::optional<PanelTaskFailure::Code> PanelTaskFailure::code(std::uint32_t rawValue) {
    // A range test suffices only while the codes between these two ends have no gaps; a gap would
    // let an undefined value through the cast.
    if (rawValue < static_cast<std::uint32_t>(Code::invalidArguments) ||
        rawValue > static_cast<std::uint32_t>(Code::internalFailure))
        return std::nullopt;
    return static_cast<Code>(rawValue);
}

std::string PanelTaskFailure::bounded(std::string message) {
    return kadro::WholeCharacters::boundedWithoutNUL(std::move(message), maximumMessageByteCount);
}

kadro::Json PanelTaskFailure::toJson() const {
    return kadro::Json{{"code", static_cast<std::uint32_t>(code_)}, {"message", message_}};
}

PanelTaskFailure PanelTaskFailure::fromJson(const kadro::Json& json, const std::string& path) {
    const kadro::KeyedDecoder d(json, path);
    const auto raw = d.required<std::uint32_t>("code");
    const auto known = code(raw);
    // An unknown code is an error at the path of its field, whereas an overlong message is merely
    // shortened by the constructor.
    if (!known)
        throw kadro::DecodingError(d.pathOf("code"), "unknown task failure code " + std::to_string(raw));
    return {*known, d.required<std::string>("message")};
}

} // namespace quillon
