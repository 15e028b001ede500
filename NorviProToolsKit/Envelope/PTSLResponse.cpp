/*
 * Parses a reply body for decodeBody and turns a failure there into one commandFailed error.
 */
#include "NorviProToolsKit/Envelope/PTSLResponse.h"

#include "NorviProToolsKit/Envelope/PTSLFieldNames.h"
#include "NorviProToolsKit/Errors/PTSLError.h"

namespace norvi::protools {

kadro::Json PTSLResponse::parsedBody() const {
    // Checked apart from parsing so that the error can tell an empty body from broken JSON.
    if (bodyJSON.empty()) throw kadro::DecodingError({}, "empty body");
    auto json = kadro::Json::parse(bodyJSON, nullptr, false);
    if (json.is_discarded()) throw kadro::DecodingError({}, "not JSON text");
    return PTSLFieldNames::normalized(std::move(json));
}

// Defined here so that the header's template needs no PTSLError.
void PTSLResponse::throwMalformed(PTSLCommand command, const std::string& problem) {
    throw PTSLError::commandFailed("Malformed PTSL response body: " + std::string(commandName(command)) +
                                   " reply: " + problem);
}

} // namespace norvi::protools
