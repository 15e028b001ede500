/*
 * Builds a settings row around a switch and reaches that switch again through the base row's
 * control.
 */
#include "Kadro2PanelUI/Views/Settings/SettingsSwitchRow.h"

#include "Kadro2PanelUI/Views/Settings/SettingsToggle.h"

namespace kadro {

SettingsSwitchRow::SettingsSwitchRow(const QString& title, std::optional<QString> hint, bool isOn, bool isEnabled,
                                     std::function<void(bool)> onChange, QWidget* parent)
    : SettingsRow(title, std::nullopt, new SettingsToggle(isOn, std::move(onChange)), parent) {
    toggle()->setAccessibleName(title);
    setToolTip(hint.value_or(QString()));
    // Disabling the row also disables the switch inside it, which then paints dimmed.
    setEnabled(isEnabled);
}

// The cast holds because the constructor passes a `SettingsToggle` as the control.
SettingsToggle* SettingsSwitchRow::toggle() const { return static_cast<SettingsToggle*>(control()); }

void SettingsSwitchRow::setOn(bool on) { toggle()->setOn(on); }

} // namespace kadro
