/*
 * Paints a sidebar button by hand: the accent plate if selected, then the symbol, then the text.
 * Selection is separate from the button's own checked state and a click does not change it, so the
 * owner sets it through `setSelected`. `sizeHint` and `paintEvent` rely on the same margins and
 * must change together, or the text may no longer fit.
 */
#include "Kadro2PanelUI/Views/Settings/SettingsSidebarRow.h"

#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"
#include "Kadro2PanelUI/Views/Settings/SettingsWindowStyle.h"

#include "NorviEditorEngine/Views/Icons/EditorIcons.h"

#include <QPainter>

namespace kadro {
namespace {

constexpr int sidebarSymbolBox = 20;
constexpr int sidebarSymbolGap = 10;
constexpr int sidebarHorizontalMargin = 12;
constexpr int sidebarVerticalMargin = 6;

} // namespace

SettingsSidebarRow::SettingsSidebarRow(const QString& text, QString symbol, QWidget* parent)
    : QAbstractButton(parent), symbol_(std::move(symbol)) {
    setText(text);
    setFont(PanelFont::of(TextStyle::body));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SettingsSidebarRow::setSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    update();
}

QSize SettingsSidebarRow::sizeHint() const {
    // The fixed parts of the width come to 24 + 20 + 10 = 54 points, plus the text. The height is
    // at least 12 + 16 = 28, even with a small font.
    const QFontMetrics metrics(font());
    return {2 * sidebarHorizontalMargin + sidebarSymbolBox + sidebarSymbolGap + metrics.horizontalAdvance(text()),
            2 * sidebarVerticalMargin + std::max(metrics.height(), 16)};
}

void SettingsSidebarRow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (selected_) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(SettingsWindowStyle::accent());
        painter.drawRoundedRect(QRectF(rect()), 6, 6);
    }
    // Pressing dims the ink of an unselected row; a selected one stays fully white.
    const QColor ink = selected_ ? PanelColors::white(1) : PanelColors::white(isDown() ? 0.6 : 0.85);
    const double side = 15;
    // The 15-point symbol centred in its 20-point box starts at x = 12 + 2.5 = 14.5, and the text
    // at 42.
    const QRectF symbol(sidebarHorizontalMargin + (sidebarSymbolBox - side) / 2, (height() - side) / 2, side, side);
    norvi::editor::EditorIcons::paint(painter, symbol_, symbol, ink);
    painter.setPen(ink);
    const int textX = sidebarHorizontalMargin + sidebarSymbolBox + sidebarSymbolGap;
    painter.drawText(QRect(textX, 0, width() - textX - sidebarHorizontalMargin, height()),
                     Qt::AlignVCenter | Qt::AlignLeft, text());
}

} // namespace kadro
