#pragma once
// Picks the localization of a bundle that best serves the user's preferred languages: for each
// preference in order, a localization naming the same language (case, "-" and "_" aside), else one
// naming a shorter form of it (zh-Hans-CN, zh-Hans, zh), else one of the same primary language.
// Without preferences: "en" when present, else the first localization.
#include <string>
#include <vector>

namespace kadro {

class LocalizationMatcher {
public:
    LocalizationMatcher() = delete;

    // The best localization first; empty when none serves.
    static std::vector<std::string> preferredLocalizations(const std::vector<std::string>& localizations,
                                                           const std::vector<std::string>& preferences);
};

} // namespace kadro
