#pragma once
// The hairline between the rows of a form box.
#include <QWidget>

namespace kadro {

class FormDivider final : public QWidget {
public:
    explicit FormDivider(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kadro
