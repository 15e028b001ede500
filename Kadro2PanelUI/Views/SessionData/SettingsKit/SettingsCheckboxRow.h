#pragma once
// A settings row that is one checkbox: a click anywhere in it reports the opposite of `isOn`; the owner
// shows the new state with `setOn`. A faint fill follows the pointer while the row is enabled.
#include "Kadro2PanelUI/Components/Cards/AnimatedLevel.h"
#include "NorviEditorEngine/Views/Components/HoverTracking.h"

#include <QAbstractButton>

#include <functional>
#include <optional>

namespace kadro {

class SettingsRowFrame;
class SmallCheckbox;

class SettingsCheckboxRow final : public norvi::editor::HoverTracking<QAbstractButton> {
public:
    SettingsCheckboxRow(const QString& label, std::optional<QString> hint, bool isOn, bool isEnabled,
                        std::function<void(bool)> onChange, QWidget* parent = nullptr);

    bool isOn() const { return isChecked(); }
    void setOn(bool isOn);
    void setRowEnabled(bool isEnabled);
    SettingsRowFrame* frame() const { return frame_; }

protected:
    void nextCheckState() override {}
    void paintEvent(QPaintEvent* event) override;
    void hoverChanged() override;
    void changeEvent(QEvent* event) override;

private:
    SmallCheckbox* box_;
    SettingsRowFrame* frame_;
    AnimatedLevel hover_;
};

} // namespace kadro
