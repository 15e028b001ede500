/*
 * Paints a single line of text, shortened to the widget's width at paint time. The stored text
 * stays whole and also serves as the accessible name, so a screen reader gets what the eye may see
 * cut.
 */
#include "Kadro2PanelUI/Components/Support/ElidedLine.h"

#include "Kadro2PanelUI/Components/Cards/CardPainting.h"
#include "Kadro2PanelUI/Style/PanelColors.h"

#include <QPainter>

namespace kadro {

ElidedLine::ElidedLine(QString text, Qt::TextElideMode mode, QWidget* parent)
    : QWidget(parent), text_(std::move(text)), mode_(mode) {
    setAccessibleName(text_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ElidedLine::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    setAccessibleName(text_);
    // The size hint follows the text's width, so the layout has to ask again.
    updateGeometry();
    update();
}

void ElidedLine::setColour(QColor colour) {
    colour_ = colour;
    update();
}

QSize ElidedLine::sizeHint() const { return {fontMetrics().horizontalAdvance(text_), fontMetrics().height()}; }

// A minimum width of 0 lets a layout squeeze the line below its hint.
QSize ElidedLine::minimumSizeHint() const { return {0, fontMetrics().height()}; }

void ElidedLine::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // An unset colour is looked up on each paint, not stored.
    CardPainting::drawLine(p, rect(), text_, font(), colour_.value_or(PanelColors::label(*this)), mode_);
}

} // namespace kadro
