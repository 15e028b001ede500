#pragma once
// A settings row that is one checkbox: a click anywhere in it reports the opposite of `isOn`; the owner
// shows the new state with `setOn`. A faint fill follows the pointer while the row is enabled.
#include "Kadro2PanelUI/Components/Cards/AnimatedLevel.h"

#include <QAbstractButton>

#include <functional>
#include <optional>

namespace kadro {

class SettingsRowFrame;
class SmallCheckbox;

class SettingsCheckboxRow final : public QAbstractButton {
public:
    SettingsCheckboxRow(const QString& label, std::optional<QString> hint, bool isOn, bool isEnabled,
                        std::function<void(bool)> onChange, QWidget* parent = nullptr);

    bool isOn() const { return isChecked(); }
    void setOn(bool isOn);
    void setRowEnabled(bool isEnabled);
    bool isHovered() const { return isHovered_; }
    SettingsRowFrame* frame() const { return frame_; }

protected:
    void nextCheckState() override {}
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setHovered(bool hovered);

    SmallCheckbox* box_;
    SettingsRowFrame* frame_;
    bool isHovered_ = false;
    AnimatedLevel hover_;
};

} // namespace kadro
