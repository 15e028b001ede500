#pragma once
// JSON text for settings files. Dates are written as ISO 8601 text (to the millisecond) and data as
// base64 text; the keyed decoders read both forms back (see Coding.h).
#include "KadroShared/Core/Coding/Coding.h"

#include <string>
#include <string_view>

namespace kadro {

// Pretty-printed with `indent` blanks per level; a negative indent gives one compact line.
// Throws Json::type_error when a text is not valid UTF-8.
std::string jsonText(const Json& value, int indent = 2);

// Throws DecodingError (empty key path) when the text is not one well-formed JSON value.
Json parseJsonText(std::string_view text);

} // namespace kadro
