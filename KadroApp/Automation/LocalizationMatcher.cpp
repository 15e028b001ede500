/*
 * Chooses a single localization for a list of preferred languages. Each preference is tried in
 * full, from exact tag through shorter forms to primary language, before the next one is looked
 * at, so a loose match for the first language beats an exact one for the second.
 */
#include "KadroApp/Automation/LocalizationMatcher.h"

#include "KadroApp/Automation/ProToolsLanguageGate.h"

#include <algorithm>

namespace kadro {

namespace {

std::string canonical(std::string_view tag) {
    std::string out(tag);
    for (char& c : out)
        c = c == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Expects `tag` in canonical form already and returns the localization in its own spelling.
std::optional<std::string> sameTag(const std::vector<std::string>& localizations, const std::string& tag) {
    for (const auto& localization : localizations)
        if (canonical(localization) == tag) return localization;
    return std::nullopt;
}

std::optional<std::string> bestFor(const std::vector<std::string>& localizations,
                                   std::string_view preference) {
    // zh_Hans_CN is tried as zh-hans-cn, zh-hans and zh; the tag is then empty and the loop ends.
    for (std::string tag = canonical(preference); !tag.empty();) {
        if (auto found = sameTag(localizations, tag)) return found;
        const auto cut = tag.rfind('-');
        tag = cut == std::string::npos ? std::string() : tag.substr(0, cut);
    }
    const std::string primary = ProToolsLanguageGate::primaryLanguage(preference);
    for (const auto& localization : localizations)
        if (ProToolsLanguageGate::primaryLanguage(localization) == primary) return localization;
    return std::nullopt;
}

} // namespace

std::vector<std::string>
LocalizationMatcher::preferredLocalizations(const std::vector<std::string>& localizations,
                                            const std::vector<std::string>& preferences) {
    if (localizations.empty()) return {};
    if (preferences.empty()) {
        if (auto english = sameTag(localizations, "en")) return {*english};
        return {localizations.front()};
    }
    for (const auto& preference : preferences)
        if (auto found = bestFor(localizations, preference)) return {*found};
    // Preferences that match nothing do not fall back to "en" or the first localization.
    return {};
}

} // namespace kadro
