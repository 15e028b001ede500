/*
 * Draws one shortcut label centred on a rounded plate and sizes the widget to fit it. The
 * constructor sets the font on the widget, and measuring and painting both use that font, so the
 * text fits the measured width.
 */
#include "Kadro2PanelUI/Views/Settings/ShortcutKeyCap.h"

#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"

#include <QPainter>

#include <algorithm>

namespace kadro {
namespace {

QFont capFont() {
    QFont font = PanelFont::of(TextStyle::callout);
    font.setFamilies({"DejaVu Sans Mono", "monospace"});
    font.setStyleHint(QFont::Monospace);
    return font;
}

} // namespace

ShortcutKeyCap::ShortcutKeyCap(QString label, QWidget* parent) : QWidget(parent), label_(std::move(label)) {
    setFont(capFont());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ShortcutKeyCap::sizeHint() const {
    const QFontMetrics metrics(font());
    // Short labels are measured as 44, so the narrowest cap is 44 + 2 × 8 = 60 wide; longer ones
    // widen it.
    const int labelWidth = std::max(minimumLabelWidth, metrics.horizontalAdvance(label_));
    return {labelWidth + 2 * horizontalPadding, metrics.height() + 2 * verticalPadding};
}

void ShortcutKeyCap::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards keeps the one-pixel outline whole: at width 60 the plate runs from 0.5
    // to 59.5.
    const QRectF plate = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(PanelColors::white(0.12), 1));
    painter.setBrush(PanelColors::white(0.03));
    painter.drawRoundedRect(plate, 6, 6);
    painter.setPen(PanelColors::white(0.9));
    painter.drawText(rect(), Qt::AlignCenter, label_);
}

} // namespace kadro
