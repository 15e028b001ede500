/*
 * Turns reply text into JSON with normalized keys and picks out the parts the typed operations
 * share. Callers run parse first: clipEntries and pageTotal look up field-name spellings, which
 * parse produces.
 */
#include "NorviProToolsKit/Client/PTSLReplyBody.h"

#include "NorviProToolsKit/Envelope/PTSLFieldNames.h"
#include "NorviProToolsKit/Models/PTSLReplyValues.h"

#include "KadroShared/Core/Utils/UTF8Scalars.h"

namespace norvi::protools {

kadro::Json PTSLReplyBody::parse(const std::string& body) {
    // The false argument makes the parser return a discarded value instead of throwing, so bad
    // text leaves here as a DecodingError.
    auto json = kadro::Json::parse(body, nullptr, false);
    if (json.is_discarded()) throw kadro::DecodingError({}, "the reply body is not JSON text");
    if (!json.is_structured())
        throw kadro::DecodingError({}, "the reply body is neither an object nor an array");
    return PTSLFieldNames::normalized(std::move(json));
}

std::string PTSLReplyBody::excerpt(std::string_view body, std::size_t characters) {
    return std::string(kadro::UTF8Scalars::first(body, characters));
}

PTSLError PTSLReplyBody::missingKey(PTSLCommand command, std::string_view key) {
    return PTSLError::commandFailed("PTSL " + std::string(commandName(command)) + " response missing '" +
                                    std::string(key) + "'");
}

const kadro::Json* PTSLReplyBody::clipEntries(const kadro::Json& reply) {
    // The older key counts only when "clips" is absent: a reply holding both is read from "clips",
    // and so is one holding neither.
    const bool older =
        PTSLReplyValues::member(reply, "clip_list") && !PTSLReplyValues::member(reply, "clips");
    return PTSLReplyValues::objectList(reply, older ? "clip_list" : "clips");
}

std::optional<std::int64_t> PTSLReplyBody::pageTotal(const kadro::Json& reply) {
    const auto* paging = PTSLReplyValues::member(reply, "pagination_response");
    if (!paging) return std::nullopt;
    return PTSLReplyValues::integer(PTSLReplyValues::member(*paging, "total"));
}

} // namespace norvi::protools
