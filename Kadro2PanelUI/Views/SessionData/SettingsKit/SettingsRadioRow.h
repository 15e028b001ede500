#pragma once
// A settings row that is one radio choice: a click anywhere in it runs `action`, also when it is
// already selected; the owner shows the choice with `setSelected`.
#include <QAbstractButton>

#include <functional>

namespace kadro {

class SettingsRowFrame;

class SettingsRadioRow final : public QAbstractButton {
public:
    SettingsRadioRow(const QString& label, bool isSelected, bool isEnabled, std::function<void()> action,
                     QWidget* parent = nullptr);

    bool isSelected() const { return isChecked(); }
    void setSelected(bool isSelected);
    void setRowEnabled(bool isEnabled);
    SettingsRowFrame* frame() const { return frame_; }

protected:
    void nextCheckState() override {}
    void paintEvent(QPaintEvent*) override {}

private:
    SettingsRowFrame* frame_;
};

} // namespace kadro
