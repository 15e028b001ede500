#pragma once
// A settings row with a mini switch. The row never flips itself: a click reports the new state and the
// owner shows it with `setOn`.
#include "Kadro2PanelUI/Views/SessionData/SettingsKit/SettingsRowFrame.h"

#include <functional>

class QAbstractButton;

namespace kadro {

class SettingsToggleRow final : public SettingsRowFrame {
public:
    SettingsToggleRow(const QString& label, std::optional<QString> hint, bool isOn, bool isEnabled,
                      std::function<void(bool)> onChange, QWidget* parent = nullptr);

    bool isOn() const { return isOn_; }
    void setOn(bool isOn);
    QAbstractButton* toggle() const { return toggle_; }

private:
    bool isOn_;
    QAbstractButton* toggle_;
};

} // namespace kadro
