/*
 * Builds the labels, link buttons and busy spinner of the account screens. Both text builders end
 * in setInk, which resolves an ink to a colour for that widget and writes it into the widget's own
 * palette. The colour is settled at that call, so changing a text's ink later means calling setInk
 * again. The spinner needs no driving: a timer it owns advances and repaints it.
 */
#include "Kadro2PanelUI/PanelAccessViews/AccountWidgets.h"

#include "Kadro2PanelUI/Style/PanelColors.h"

#include <QPainter>
#include <QTimer>

namespace kadro {

namespace {

QColor inkColour(const QWidget& widget, AccountWidgets::Ink ink) {
    switch (ink) {
    case AccountWidgets::Ink::primary: return PanelColors::label(widget);
    case AccountWidgets::Ink::secondary: return PanelColors::secondaryLabel(widget);
    case AccountWidgets::Ink::tertiary: return PanelColors::tertiaryLabel(widget);
    case AccountWidgets::Ink::red: return PanelColors::alertText();
    }
    return PanelColors::label(widget);
}

// Twelve spokes turning in steps.
class Spinner final : public QWidget {
public:
    Spinner(int side, QWidget* parent) : QWidget(parent) {
        setFixedSize(side, side);
        auto* timer = new QTimer(this);
        QObject::connect(timer, &QTimer::timeout, this, [this] {
            step_ = (step_ + 1) % 12;
            update();
        });
        // Twelve steps of 80 ms make a full turn in 960 ms; the timer is a child of the spinner
        // and goes with it.
        timer->start(80);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(width() / 2.0, height() / 2.0);
        const double r = std::min(width(), height()) / 2.0;
        for (int i = 0; i < 12; ++i) {
            QColor colour = PanelColors::secondaryLabel(*this);
            // The added 12 keeps the remainder from going negative. At step 0, spoke 11 is opaque
            // and spoke 0 has alpha 0.15; at step 1, spoke 0 is the opaque one, so the bright
            // spoke moves on clockwise.
            colour.setAlphaF(float(0.15 + 0.85 * ((i + 12 - step_) % 12) / 11.0));
            painter.setPen(QPen(colour, std::max(1.5, r / 5), Qt::SolidLine, Qt::RoundCap));
            // Drawn upwards from the translated centre; the rotations add up, so twelve turns of
            // 30 degrees place the spokes around the full circle.
            painter.drawLine(QPointF(0, -r * 0.45), QPointF(0, -r * 0.9));
            painter.rotate(30);
        }
    }

private:
    int step_ = 0;
};

} // namespace

void AccountWidgets::setInk(QWidget& widget, Ink ink) {
    QPalette palette = widget.palette();
    const QColor colour = inkColour(widget, ink);
    // Labels draw with WindowText and push buttons with ButtonText; setting these roles together
    // lets one function serve both.
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    palette.setColor(QPalette::Text, colour);
    widget.setPalette(palette);
}

QLabel* AccountWidgets::text(const QString& text, TextStyle style, Ink ink, QFont::Weight weight, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(PanelFont::of(style, weight));
    label->setWordWrap(true);
    setInk(*label, ink);
    return label;
}

QPushButton* AccountWidgets::link(const QString& text, TextStyle style, Ink ink, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setFlat(true);
    button->setFont(PanelFont::of(style));
    button->setCursor(Qt::PointingHandCursor);
    // In a QDialog a push button is auto-default otherwise, and Return could press the link.
    button->setAutoDefault(false);
    button->setStyleSheet("QPushButton { border: none; padding: 0px; background: transparent; }");
    PanelColors::keepPanelPalette(*button);
    // The ink goes on last, because setInk copies the palette the button has by then and replaces
    // three roles in it.
    setInk(*button, ink);
    return button;
}

QWidget* AccountWidgets::spinner(int side, QWidget* parent) { return new Spinner(side, parent); }

} // namespace kadro
