#pragma once
// Whether Pro Tools shows its English user interface: the menu bar's titles decide when they are
// conclusive, else Pro Tools' language preference against its bundle's localizations.
#include "KadroShared/Core/Protocols/WorkspaceBackend.h"

#include <asio/awaitable.hpp>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kadro {

class ProToolsLanguageGate {
public:
    ProToolsLanguageGate() = delete;

    struct Preferences {
        std::vector<std::string> preferredLanguages;
        std::vector<std::string> localizations; // without "Base"
        std::optional<std::string> developmentRegion;
        bool operator==(const Preferences&) const = default;
    };

    struct English {
        std::string evidence;
        bool operator==(const English&) const = default;
    };
    struct NotEnglish {
        std::string languageCode; // as found, or "unknown"
        std::string evidence;
        bool operator==(const NotEnglish&) const = default;
    };
    struct Undetermined {
        bool operator==(const Undetermined&) const = default;
    };
    using Verdict = std::variant<English, NotEnglish, Undetermined>;

    static constexpr std::array<std::string_view, 6> englishMenuBarTitles = {"File",    "Edit",  "Track",
                                                                             "Options", "Setup", "Window"};

    // None when Pro Tools is neither running nor installed, or its bundle cannot be read.
    static asio::awaitable<std::optional<Preferences>> readPreferences(WorkspaceBackend& workspace);
    static Verdict verdict(const std::vector<std::string>& menuBarTitles,
                           const std::optional<Preferences>& preferences);
    // None with fewer than four non-blank titles; true when at least three of the six English titles
    // are among them (case-sensitive).
    static std::optional<bool> menuBarIsEnglish(const std::vector<std::string>& titles);
    // The language Pro Tools will show, by the localization matcher.
    static std::optional<std::string> effectiveLanguage(const Preferences& preferences);
    // The primary subtag in lower case; the old English names ("French") give their codes.
    static std::string primaryLanguage(std::string_view language);
};

} // namespace kadro
