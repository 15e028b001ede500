#pragma once
// A trailing locale code in a clip or track name ("hello_bg.ogg", "prompt-fr", "line_en_GB"): a
// lower-case two-letter language code after a separator, or standing alone, optionally followed by a
// region ("_GB", "-us"), at the end of the name or before its audio file extension. It tells which
// language a recording is in, never what it holds, so name evidence reads names without it.
#include <string>
#include <string_view>

namespace kadro {

class LocaleSuffix {
public:
    // The name without its audio file extension and trailing locale code; a name without a locale
    // code comes back whole, extension included. A name that is only a locale code becomes empty.
    static std::string stripped(std::string_view name);
    // A two-letter language code (lower case) that names mean as a locale; "vo" is left out, since
    // in names it is voice-over.
    static bool isLanguageCode(std::string_view code);
};

} // namespace kadro
