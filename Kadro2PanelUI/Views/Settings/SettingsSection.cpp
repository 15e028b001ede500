/*
 * Keeps one table with the stored name, label and symbol of each settings section and answers
 * lookups from it. Lookups by section index the table directly, while decoding a stored name
 * searches it, so both directions rest on the same rows.
 */
#include "Kadro2PanelUI/Views/Settings/SettingsSection.h"

namespace kadro {
namespace {

struct SectionRow {
    SettingsSection section;
    std::string_view raw;
    const char* label;
    const char* symbol;
};

// Rows must follow the order of the enumerators, since the enumerator's value is the index:
// `shortcuts` has value 2 and picks the third row. A new section needs a row at the matching
// position and a larger array size here and in `all`.
constexpr std::array<SectionRow, 9> sectionRows{{
    {SettingsSection::categories, "categories", "Import & Zedizove", "square.and.arrow.down"},
    {SettingsSection::importOptions, "importOptions", "AAF Options", "film"},
    {SettingsSection::shortcuts, "shortcuts", "Shortcuts", "keyboard"},
    {SettingsSection::general, "general", "General", "gearshape"},
    {SettingsSection::reportBug, "reportBug", "Report a bug", "ladybug"},
    {SettingsSection::requestFeature, "requestFeature", "Request a feature", "lightbulb"},
    {SettingsSection::onboarding, "onboarding", "Onboarding", "sparkles.rectangle.stack"},
    {SettingsSection::account, "account", "Account", "person.crop.circle"},
    {SettingsSection::about, "about", "About", "info.circle"},
}};

// There is no range check, so the argument must be a declared enumerator.
const SectionRow& sectionRowOf(SettingsSection section) { return sectionRows[std::size_t(section)]; }

} // namespace

const std::array<SettingsSection, 9>& SettingsSections::all() {
    // Built once from the table, so the order follows the rows and the returned reference outlives
    // the call.
    static const auto cases = [] {
        std::array<SettingsSection, 9> out{};
        for (std::size_t i = 0; i < sectionRows.size(); ++i)
            out[i] = sectionRows[i].section;
        return out;
    }();
    return cases;
}

std::string_view SettingsSections::rawValue(SettingsSection section) { return sectionRowOf(section).raw; }

std::optional<SettingsSection> SettingsSections::decoded(std::string_view raw) {
    for (const SectionRow& row : sectionRows)
        if (row.raw == raw) return row.section;
    return std::nullopt;
}

QString SettingsSections::label(SettingsSection section) { return QString::fromUtf8(sectionRowOf(section).label); }

QString SettingsSections::symbol(SettingsSection section) { return QString::fromUtf8(sectionRowOf(section).symbol); }

} // namespace kadro
