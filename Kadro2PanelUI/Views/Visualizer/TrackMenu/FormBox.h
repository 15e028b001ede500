#pragma once
// A bordered box that groups the rows of a track dialog.
#include <QWidget>

class QVBoxLayout;

namespace kadro {

class FormBox final : public QWidget {
public:
    explicit FormBox(QWidget* parent = nullptr);

    // Adds a row (or a divider, or any content) below the others.
    void add(QWidget* row);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* stack_;
};

} // namespace kadro
