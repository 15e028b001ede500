#pragma once
// Reading the JSON text of a reply body in the typed operations.
#include "NorviProToolsKit/Envelope/PTSLCommand.h"
#include "NorviProToolsKit/Errors/PTSLError.h"

#include "KadroShared/Core/Coding/Coding.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace norvi::protools {

class PTSLReplyBody {
public:
    // The body as JSON whose top level is an object or an array, its keys in their field-name spelling
    // (PTSLFieldNames); anything else (an empty body, a bare
    // scalar, malformed text) fails with the reader's kadro::DecodingError, not a PTSLError.
    static kadro::Json parse(const std::string& body);
    // At most the first `characters` characters of the body, for log lines; never cuts a character.
    static std::string excerpt(std::string_view body, std::size_t characters);
    // commandFailed "PTSL <command> response missing '<key>'".
    static PTSLError missingKey(PTSLCommand command, std::string_view key);
    // A GetClipList reply's entries (PTSLReplyValues::objectList): "clips", or "clip_list" where a host
    // writes that key instead.
    static const kadro::Json* clipEntries(const kadro::Json& reply);
    // The listing's whole size as the reply's "pagination_response" states it; none when it does not.
    static std::optional<std::int64_t> pageTotal(const kadro::Json& reply);
};

} // namespace norvi::protools
