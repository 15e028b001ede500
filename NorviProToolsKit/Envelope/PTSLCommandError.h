#pragma once
#include "KadroShared/Core/Coding/Coding.h"

#include <optional>
#include <string>
#include <vector>

namespace norvi::protools {

// One entry of the host's error list; missing or null keys leave a field absent, other keys are ignored.
// The type is read in its first spelling ("CEType_PT_NoOpenedSession" and 106 read "PT_NoOpenedSession").
struct PTSLCommandError {
    std::optional<std::string> commandErrorType;
    std::optional<std::string> commandErrorMessage;
    std::optional<bool> isWarning;

    bool operator==(const PTSLCommandError&) const = default;

    // Non-fatal: flagged as a warning, or of a type containing "PT_Info" (exact case).
    bool isNonFatal() const;
};

void decodeFields(const kadro::KeyedDecoder& d, PTSLCommandError& e);

// The whole error list {"errors": [...]}.
struct PTSLResponseError {
    std::vector<PTSLCommandError> errors;

    // The entries of an error text: the "errors" list, else the text read as one entry, else none
    // (the text is not a JSON object). Never fails.
    static std::optional<std::vector<PTSLCommandError>> decode(std::string_view text);
    // The error text with its keys in their field-name spelling and each entry's type in its first
    // spelling, as the error texts' readers look for them; a text that is no JSON object unchanged.
    static std::string canonicalText(std::string_view text);
};

} // namespace norvi::protools
