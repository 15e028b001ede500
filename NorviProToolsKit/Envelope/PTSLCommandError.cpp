/*
 * Reads the error text of a reply, either into entries or into a text with uniform spelling. Both
 * paths parse without exceptions, bring the keys to their field names and pass each error type
 * through PTSLEnumSpellings, so they agree on type names. Both also accept a list under "errors"
 * or a single entry as the whole object.
 */
#include "NorviProToolsKit/Envelope/PTSLCommandError.h"

#include "NorviProToolsKit/Envelope/PTSLEnumSpellings.h"
#include "NorviProToolsKit/Envelope/PTSLFieldNames.h"

namespace norvi::protools {

bool PTSLCommandError::isNonFatal() const {
    // An absent flag counts as false, so the type can still make the entry non-fatal.
    return isWarning.value_or(false) ||
           (commandErrorType && commandErrorType->find("PT_Info") != std::string::npos);
}

namespace {

// Any spelling or the number, read as the type's first spelling; its numbers never moved.
std::optional<std::string> errorType(const kadro::Json& type) {
    // Both numbering columns are equal for this enum, so either argument would give the same
    // result.
    return PTSLEnumSpellings::read(PTSLEnum::commandErrorType, &type,
                                   PTSLEnumSpellings::Numbering::since2025_6);
}

} // namespace

void decodeFields(const kadro::KeyedDecoder& d, PTSLCommandError& e) {
    // Null has to be skipped here: read takes null as number 0, which would turn a missing type
    // into "OS_WritePermissions".
    if (const auto* type = d.find("command_error_type"); type && !type->is_null())
        e.commandErrorType = errorType(*type);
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

// {"commandErrorType": 106} becomes {"command_error_type": "PT_NoOpenedSession"}.
std::string PTSLResponseError::canonicalText(std::string_view text) {
    auto json = kadro::Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::string(text);
    json = PTSLFieldNames::normalized(std::move(json));
    const auto canonical = [](kadro::Json& entry) {
        if (!entry.is_object()) return;
        const auto type = entry.find("command_error_type");
        if (type == entry.end() || type->is_null()) return;
        // A type that is neither text nor an integer gives no name and stays as it was.
        if (auto name = errorType(*type)) *type = *name;
    };
    if (auto list = json.find("errors"); list != json.end() && list->is_array())
        for (auto& entry : *list)
            canonical(entry);
    else
        canonical(json);
    return json.dump();
}

std::optional<std::vector<PTSLCommandError>> PTSLResponseError::decode(std::string_view text) {
    auto json = kadro::Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    json = PTSLFieldNames::normalized(std::move(json));
    try {
        // An empty "errors" list succeeds with an empty vector, which differs from none.
        return entries(json);
    } catch (const std::exception&) {
    }
    try {
        // Missing keys are no failure, so {} gives one entry with all its fields absent.
        return std::vector<PTSLCommandError>{entry(json, {})};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace norvi::protools
