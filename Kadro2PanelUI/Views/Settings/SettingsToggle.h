#pragma once
// An on/off switch that shows the state it is given; a click only asks for the other state.
#include <QAbstractButton>

#include <functional>

namespace kadro {

class SettingsToggle final : public QAbstractButton {
public:
    explicit SettingsToggle(bool isOn, std::function<void(bool)> onChange, QWidget* parent = nullptr);

    bool isOn() const { return isOn_; }
    void setOn(bool on);
    QSize sizeHint() const override { return {32, 18}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool isOn_;
    std::function<void(bool)> onChange_;
};

} // namespace kadro
