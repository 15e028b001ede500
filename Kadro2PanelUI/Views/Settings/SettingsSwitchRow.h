#pragma once
// A settings row whose control is a switch. The row keeps no state: a flip calls `onChange` with the
// new state, and the switch shows it once the owner passes it back through `setOn`.
#include "Kadro2PanelUI/Views/Settings/SettingsRow.h"

#include <functional>

namespace kadro {

class SettingsToggle;

class SettingsSwitchRow final : public SettingsRow {
public:
    SettingsSwitchRow(const QString& title, std::optional<QString> hint, bool isOn, bool isEnabled,
                      std::function<void(bool)> onChange, QWidget* parent = nullptr);

    SettingsToggle* toggle() const;
    void setOn(bool on);
};

} // namespace kadro
