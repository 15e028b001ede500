/*
 * Decides whether Pro Tools runs in English from two sources: the titles in its menu bar, and the
 * preferred languages set against the localizations in its bundle. `readPreferences` collects the
 * second source through the workspace, and `verdict` weighs both without any further queries. A
 * menu bar with enough titles settles the question alone, and the preferences then serve only to
 * name a language that is not English. With too few titles the preferences decide, and if they
 * give no language the verdict stays undetermined.
 */
#include "KadroApp/Automation/ProToolsLanguageGate.h"

#include "KadroApp/Automation/AutomationText.h"
#include "KadroApp/Automation/LocalizationMatcher.h"
#include "KadroShared/Core/Utils/UnicodeText.h"
#include "NorviProToolsKit/LiveSession/ProToolsAppIdentity.h"

#include <algorithm>
#include <map>
#include <set>

namespace kadro {

using norvi::protools::ProToolsAppIdentity;

namespace {

// Keys must be lower case, because `primaryLanguage` lowers its input before looking it up here.
const std::map<std::string, std::string, std::less<>> legacyLanguageNames = {
    {"english", "en"}, {"french", "fr"},   {"german", "de"},
    {"spanish", "es"}, {"japanese", "ja"}, {"italian", "it"}};

std::string menuBarEvidence(const std::vector<std::string>& titles) {
    return "menu bar [" + AutomationText::joined(titles, ", ") + "]";
}

std::string preferencesEvidence(const ProToolsLanguageGate::Preferences& preferences) {
    return "preferred " + AutomationText::list(preferences.preferredLanguages) + " against localizations " +
           AutomationText::list(preferences.localizations);
}

// The bundle of the running process comes first, since another installed copy may have other
// localizations. The known identifiers are tried in order only when nothing is running or its
// bundle cannot be found.
asio::awaitable<std::optional<std::filesystem::path>> proToolsBundle(WorkspaceBackend& workspace,
                                                                     std::optional<RunningApplication> running) {
    if (running) {
        auto finding = workspace.bundleURL(running->processIdentifier);
        auto url = co_await std::move(finding);
        if (url) co_return url;
    }
    for (const auto candidate : ProToolsAppIdentity::bundleIdentifierCandidates) {
        auto finding = workspace.applicationURL(std::string(candidate));
        auto url = co_await std::move(finding);
        if (url) co_return url;
    }
    co_return std::nullopt;
}

} // namespace

asio::awaitable<std::optional<ProToolsLanguageGate::Preferences>>
ProToolsLanguageGate::readPreferences(WorkspaceBackend& workspace) {
    auto looking = ProToolsAppIdentity::runningApplication(workspace);
    const auto running = co_await std::move(looking);
    auto finding = proToolsBundle(workspace, running);
    const auto bundle = co_await std::move(finding);
    if (!bundle) co_return std::nullopt;
    auto reading = workspace.bundleInfo(*bundle);
    auto info = co_await std::move(reading);
    if (!info) co_return std::nullopt;
    // The domain selects whose language list is read: the running application's identifier if it
    // has one, else the bundle's own, else this constant.
    std::string domain = "com.avid.ProTools";
    if (running && !running->bundleIdentifier.empty())
        domain = running->bundleIdentifier;
    else if (info->bundleIdentifier)
        domain = *info->bundleIdentifier;
    Preferences preferences;
    auto asking = workspace.preferredLanguages(domain);
    preferences.preferredLanguages = co_await std::move(asking);
    // An application without a language list of its own falls back to the global one.
    if (preferences.preferredLanguages.empty()) {
        auto askingGlobally = workspace.preferredLanguages("");
        preferences.preferredLanguages = co_await std::move(askingGlobally);
    }
    // "Base" is Apple's folder for shared interface resources, not a language, so it must not
    // compete as a localization.
    std::erase(info->localizations, "Base");
    preferences.localizations = std::move(info->localizations);
    preferences.developmentRegion = std::move(info->developmentRegion);
    co_return preferences;
}

// Reduces a language tag or an old-style name to a lower-case code: "en_US" and "English" both
// give "en". Leading separators are skipped, so "_pt-BR" starts at 1, ends at the hyphen at 3 and
// gives "pt". Text made up of separators alone comes back as it is, lowered.
std::string ProToolsLanguageGate::primaryLanguage(std::string_view language) {
    const std::string lower = UnicodeText::lowerCased(AutomationText::trimmedSpaces(language));
    if (auto legacy = legacyLanguageNames.find(lower); legacy != legacyLanguageNames.end())
        return legacy->second;
    const auto start = lower.find_first_not_of("-_");
    if (start == std::string::npos) return lower;
    return lower.substr(start, lower.find_first_of("-_", start) - start);
}

std::optional<bool> ProToolsLanguageGate::menuBarIsEnglish(const std::vector<std::string>& titles) {
    std::vector<std::string> kept;
    for (const auto& title : titles)
        if (!AutomationText::trimmedSpaces(title).empty()) kept.push_back(title);
    // Fewer than four titles that are not blank are too little evidence either way, so the caller
    // has to turn to the preferences.
    if (kept.size() < 4) return std::nullopt;
    // A set, so a repeated title counts once. Its views point into `kept`, which must stay
    // unchanged while they are in use.
    std::set<std::string_view> found;
    for (const auto& title : kept)
        if (std::find(englishMenuBarTitles.begin(), englishMenuBarTitles.end(), title) !=
            englishMenuBarTitles.end())
            found.insert(title);
    // At least half of the English titles must be present; doubling the count avoids rounding, so
    // a table of nine would need five.
    return found.size() * 2 >= englishMenuBarTitles.size();
}

std::optional<std::string> ProToolsLanguageGate::effectiveLanguage(const Preferences& preferences) {
    if (preferences.localizations.empty()) return preferences.developmentRegion;
    std::set<std::string> wanted;
    for (const auto& language : preferences.preferredLanguages)
        wanted.insert(primaryLanguage(language));
    // Only localizations that share a primary language with a preference go to the matcher. With
    // en, fr and ja in the bundle and fr-CA preferred, just fr is left; with only ko preferred
    // none is, and the development region is used, or the matcher's choice without preferences if
    // there is no region.
    std::vector<std::string> candidates;
    for (const auto& localization : preferences.localizations)
        if (wanted.contains(primaryLanguage(localization))) candidates.push_back(localization);
    std::vector<std::string> matched;
    if (!candidates.empty())
        matched = LocalizationMatcher::preferredLocalizations(candidates, preferences.preferredLanguages);
    else if (preferences.developmentRegion)
        return preferences.developmentRegion;
    else
        matched = LocalizationMatcher::preferredLocalizations(preferences.localizations, {});
    if (matched.empty()) return std::nullopt;
    return matched.front();
}

ProToolsLanguageGate::Verdict ProToolsLanguageGate::verdict(const std::vector<std::string>& menuBarTitles,
                                                            const std::optional<Preferences>& preferences) {
    if (const auto english = menuBarIsEnglish(menuBarTitles)) {
        if (*english) return English{menuBarEvidence(menuBarTitles)};
        // The menu bar has already ruled out English, so the preferences supply only the code to
        // report and cannot change the verdict.
        auto code = preferences ? effectiveLanguage(*preferences) : std::nullopt;
        return NotEnglish{code.value_or("unknown"), menuBarEvidence(menuBarTitles)};
    }
    if (!preferences) return Undetermined{};
    const auto language = effectiveLanguage(*preferences);
    if (!language) return Undetermined{};
    const std::string evidence = preferencesEvidence(*preferences);
    const std::string lower = UnicodeText::lowerCased(AutomationText::trimmedSpaces(*language));
    // A language that is blank after trimming counts as English, as does any regional form such as
    // en_GB.
    if (lower.empty() || primaryLanguage(lower) == "en") return English{evidence};
    return NotEnglish{*language, evidence};
}

} // namespace kadro
