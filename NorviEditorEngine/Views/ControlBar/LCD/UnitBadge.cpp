/*
 * Paints a checkable button as a small tinted panel with centred text. The constructor sets the
 * font that both the size hint and the painting use, so the two agree.
 */
#include "NorviEditorEngine/Views/ControlBar/LCD/UnitBadge.h"

#include "NorviEditorEngine/Views/ControlBar/PanelSurface.h"

#include <QPainter>

#include <cmath>

namespace norvi::editor {

UnitBadge::UnitBadge(QWidget* parent) : QAbstractButton(parent) {
    QFont face = font();
    face.setPixelSize(9);
    face.setBold(true);
    face.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    setFont(face);
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize UnitBadge::sizeHint() const {
    const QFontMetricsF metrics(font());
    // The padding counts both sides, and rounding up leaves room for fractions: a text 20.3 wide
    // gives ceil(32.3) = 33.
    return {int(std::ceil(metrics.horizontalAdvance(text()) + 12)), int(std::ceil(metrics.height() + 6))};
}

void UnitBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintPanelSurface(painter, QRectF(rect()), 5, tinted(Qt::white, 0.12));
    painter.setFont(font());
    painter.setPen(tinted(palette().color(QPalette::WindowText), 0.6));
    painter.drawText(QRectF(rect()), Qt::AlignCenter, text());
}

} // namespace norvi::editor
