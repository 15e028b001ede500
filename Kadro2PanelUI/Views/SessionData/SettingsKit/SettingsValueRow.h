#pragma once
// A settings row whose control the owner supplies (or none).
#include "Kadro2PanelUI/Views/SessionData/SettingsKit/SettingsRowFrame.h"

namespace kadro {

class SettingsValueRow final : public SettingsRowFrame {
public:
    SettingsValueRow(const QString& label, bool isEnabled, QWidget* trailing, QWidget* parent = nullptr)
        : SettingsRowFrame(label, std::nullopt, 28, trailing, parent) {
        setRowEnabled(isEnabled);
    }
};

} // namespace kadro
