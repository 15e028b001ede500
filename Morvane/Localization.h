#pragma once
#include "Morvane/Models/AAFParseError.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace morvane {

// The library's user-facing texts: the English text is the key and the fallback. Translations
// come from "<resources>/Morvane/<language>.json" (an object of English text to translation);
// a missing or unreadable table leaves every text in English and never stops the process.
class Localization {
public:
    // Loads the table of `language` ("de", "fr"; "en" and "" load nothing) under `resources`.
    Localization(const std::filesystem::path& resources, const std::string& language);

    std::string text(std::string_view english) const;

    // The process-wide lookup: resources from $KADRO_RESOURCES_DIR, else "../share/kadro" beside
    // the executable; language from LC_ALL, LC_MESSAGES, then LANG. Located once, thread-safe.
    static const Localization& shared();
    // The language part of a locale name: "de_DE.UTF-8" gives "de"; "C" and "POSIX" give "".
    static std::string languageOf(std::string_view locale);

private:
    std::map<std::string, std::string, std::less<>> table_;
};

// The localised form of a library text.
inline std::string localized(std::string_view english) { return Localization::shared().text(english); }

// The user message of a parse error in the language of `texts`.
inline std::string userMessage(const morvane::AAFParseError& error,
                               const Localization& texts = Localization::shared()) {
    return error.userMessage([&](std::string_view english) { return texts.text(english); });
}

} // namespace morvane
