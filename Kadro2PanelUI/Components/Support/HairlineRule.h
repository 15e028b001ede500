#pragma once
// A rule 1 pt high across the width in one colour, optionally inset from the leading edge.
#include <QColor>
#include <QWidget>

namespace kadro {

class HairlineRule : public QWidget {
public:
    explicit HairlineRule(QColor colour, int leadingInset = 0, QWidget* parent = nullptr);

    const QColor& colour() const { return colour_; }
    int leadingInset() const { return inset_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_;
    int inset_;
};

} // namespace kadro
