#pragma once
// The sections of the settings window in sidebar order, with their stored names, labels and symbols.
#include <QString>

#include <array>
#include <optional>
#include <string_view>

namespace kadro {

enum class SettingsSection {
    categories,
    importOptions,
    shortcuts,
    general,
    reportBug,
    requestFeature,
    onboarding,
    account,
    about
};

class SettingsSections {
public:
    SettingsSections() = delete;

    // Every case in order, from `categories` to `about`.
    static const std::array<SettingsSection, 9>& all();
    // The raw value, also the section's identity.
    static std::string_view rawValue(SettingsSection section);
    // Exact, case-sensitive; a text that names no case gives none.
    static std::optional<SettingsSection> decoded(std::string_view raw);
    static QString label(SettingsSection section);
    static QString symbol(SettingsSection section);
};

} // namespace kadro
