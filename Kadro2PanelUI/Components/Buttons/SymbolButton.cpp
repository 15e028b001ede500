/*
 * Paints one centred symbol and, when set, a badge over its corner, both dimmed by the same
 * pressed or disabled opacity. The setters only schedule a repaint, since neither colour affects
 * the size.
 */
#include "Kadro2PanelUI/Components/Buttons/SymbolButton.h"

#include "NorviEditorEngine/Views/Icons/EditorIcons.h"

#include <QPainter>

namespace kadro {

namespace {
constexpr int badgeSize = 7;
constexpr int margin = 6; // room for the badge beside the symbol
} // namespace

SymbolButton::SymbolButton(QString symbol, int symbolSize, QWidget* parent)
    : QAbstractButton(parent), symbol_(std::move(symbol)), symbolSize_(symbolSize) {
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::TabFocus);
}

void SymbolButton::setBadge(std::optional<QColor> colour) {
    badge_ = std::move(colour);
    update();
}

void SymbolButton::setSymbolColour(std::optional<QColor> colour) {
    symbolColour_ = std::move(colour);
    update();
}

QSize SymbolButton::sizeHint() const {
    // The margin is reserved with or without a badge, so showing one never shifts the layout. A 16
    // symbol asks for 28 × 28.
    return {symbolSize_ + 2 * margin, symbolSize_ + 2 * margin};
}

void SymbolButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isEnabled() ? (isDown() ? 0.7 : 1.0) : 0.4);
    const QRectF symbolRect((width() - symbolSize_) / 2.0, (height() - symbolSize_) / 2.0, symbolSize_,
                            symbolSize_);
    norvi::editor::EditorIcons::paint(painter, symbol_, symbolRect,
                                      symbolColour_.value_or(palette().color(QPalette::WindowText)));
    if (!badge_) return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(*badge_);
    // At that size the symbol spans 6 to 22, so the badge runs from 20.5 to 27.5 across and 1.5 to
    // 8.5 down, inside the widget.
    painter.drawEllipse(QRectF(symbolRect.right() - badgeSize / 2.0 + 2,
                               symbolRect.top() - badgeSize / 2.0 - 1, badgeSize, badgeSize));
}

} // namespace kadro
