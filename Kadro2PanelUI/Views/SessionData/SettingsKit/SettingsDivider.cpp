/*
 * Passes on the card border's colour and 16, the left margin `SettingsRowFrame` gives its rows.
 */
#include "Kadro2PanelUI/Views/SessionData/SettingsKit/SettingsDivider.h"

#include "Kadro2PanelUI/Views/SessionData/SettingsKit/SettingsKitLook.h"

namespace kadro {

SettingsDivider::SettingsDivider(QWidget* parent) : HairlineRule(settings_kit_look::cardBorder(), 16, parent) {}

} // namespace kadro
