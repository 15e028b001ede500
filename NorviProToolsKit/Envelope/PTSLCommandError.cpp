#include "NorviProToolsKit/Envelope/PTSLCommandError.h"

#include "NorviProToolsKit/Envelope/PTSLEnumSpellings.h"
#include "NorviProToolsKit/Envelope/PTSLFieldNames.h"

namespace norvi::protools {

bool PTSLCommandError::isNonFatal() const {
    return isWarning.value_or(false) ||
           (commandErrorType && commandErrorType->find("PT_Info") != std::string::npos);
}

void decodeFields(const kadro::KeyedDecoder& d, PTSLCommandError& e) {
    // Any spelling or the number, read as the type's first spelling; its numbers never moved.
    if (const auto* type = d.find("command_error_type"); type && !type->is_null())
        e.commandErrorType = PTSLEnumSpellings::read(PTSLEnum::commandErrorType, type,
                                                     PTSLEnumSpellings::Numbering::since2025_6);
    d.field("command_error_message", e.commandErrorMessage);
    d.field("is_warning", e.isWarning);
}

namespace {

PTSLCommandError entry(const kadro::Json& json, const std::string& path) {
    PTSLCommandError out;
    decodeFields(kadro::KeyedDecoder(json, path), out);
    return out;
}

// The "errors" list; throws when it is missing or any entry does not decode.
std::vector<PTSLCommandError> entries(const kadro::Json& json) {
    const auto& list = kadro::KeyedDecoder(json, {}).required<kadro::Json>("errors");
    if (!list.is_array()) kadro::typeMismatch("errors", "an array", list);
    std::vector<PTSLCommandError> out;
    for (std::size_t i = 0; i < list.size(); ++i)
        out.push_back(entry(list[i], kadro::indexPath("errors", i)));
    return out;
}

} // namespace

std::optional<std::vector<PTSLCommandError>> PTSLResponseError::decode(std::string_view text) {
    auto json = kadro::Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    json = PTSLFieldNames::normalized(std::move(json));
    try {
        return entries(json);
    } catch (const std::exception&) {
    }
    try {
        return std::vector<PTSLCommandError>{entry(json, {})};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace norvi::protools
