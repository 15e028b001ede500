#pragma once
// The square check mark of a checkbox row: accent-filled with a check when on, an outline when off.
#include <QWidget>

namespace kadro {

class SmallCheckbox final : public QWidget {
public:
    explicit SmallCheckbox(bool isOn, QWidget* parent = nullptr);

    bool isOn() const { return isOn_; }
    void setOn(bool isOn);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool isOn_;
};

} // namespace kadro
