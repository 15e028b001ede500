#pragma once
// A labelled row of a form box: the label in a 130-point column, the control at the trailing side.
#include <QWidget>

class QHBoxLayout;
class QLabel;

namespace kadro {

class FormRow final : public QWidget {
public:
    FormRow(const QString& label, int height, QWidget* control, QWidget* parent = nullptr);

    QLabel& label() const { return *label_; }
    QWidget& control() const { return *control_; }
    // Puts `control` in the old one's place; the old one goes once control returns to the event loop.
    void setControl(QWidget* control);

private:
    QLabel* label_;
    QWidget* control_;
    QHBoxLayout* row_;
};

} // namespace kadro
