#pragma once
// A plate behind a group of views: a rounded rectangle filled in one colour, optionally outlined inside
// its bounds.
#include <QColor>
#include <QWidget>

namespace kadro {

class RoundedPlate : public QWidget {
public:
    struct Look {
        QColor fill;
        QColor outline = Qt::transparent;
        double outlineWidth = 0; // 0: no outline
        double radius = 8;
    };

    explicit RoundedPlate(Look look, QWidget* parent = nullptr) : QWidget(parent), look_(std::move(look)) {}

    const Look& look() const { return look_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look look_;
};

} // namespace kadro
