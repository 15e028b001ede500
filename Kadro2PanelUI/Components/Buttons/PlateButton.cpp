/*
 * Measures and paints a label on a rounded plate, asking lookFor_ for a fresh look each time, so
 * nothing derived from the enabled or pressed state is stored. labelSize() is the shared measure:
 * sizeHint() adds padding to it and paintEvent() centres the same box on the plate. radius()
 * likewise serves both painting and hit testing, which keeps the clickable shape equal to the
 * drawn one.
 */
#include "Kadro2PanelUI/Components/Buttons/PlateButton.h"

#include "Kadro2PanelUI/Style/PanelFont.h"
#include "NorviEditorEngine/Views/Icons/EditorIcons.h"

#include <QFontMetrics>

#include <cmath>
#include <QPainter>
#include <QPainterPath>

namespace kadro {
namespace {

constexpr int symbolSpacing = 6;

// A width of 0 or less means unbounded: the text is measured as a single line. Otherwise it wraps
// within the width.
QRectF textBounds(const QFont& font, const QString& text, int width, int lines) {
    const QFontMetricsF metrics(font);
    if (width <= 0) return {0, 0, metrics.horizontalAdvance(text), metrics.height()};
    QRectF wrapped = metrics.boundingRect(QRectF(0, 0, width, metrics.height() * lines),
                                          Qt::AlignHCenter | Qt::TextWordWrap, text);
    // The bounding rectangle can grow past the one passed in, so the height is capped: with
    // 16-high lines and a limit of 2, text wrapping to 4 lines counts as 32, not 64.
    wrapped.setHeight(std::min(wrapped.height(), metrics.height() * lines));
    return wrapped;
}

} // namespace

PlateButton::PlateButton(const QString& text, LookFor lookFor, QWidget* parent)
    : QAbstractButton(parent), lookFor_(std::move(lookFor)) {
    setText(text);
    setFont(PanelFont::of(TextStyle::body));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
}

// The symbol is a square whose side is the font's pixelSize(). Qt reports -1 there for a font set
// in points, so the font needs a pixel size.
void PlateButton::setTrailingSymbol(const QString& name, QFont font) {
    symbol_ = name;
    symbolFont_ = font;
    symbolLeads_ = false;
    updateGeometry();
    update();
}

void PlateButton::setLeadingSymbol(const QString& name, QFont font) {
    setTrailingSymbol(name, std::move(font));
    // Setting this after the call still works, because update() only schedules the repaint.
    symbolLeads_ = true;
}

QSize PlateButton::labelSize() const {
    const PlateLook look = currentLook();
    const int textWidth = look.fixedWidth ? look.fixedWidth - 2 * look.horizontalPadding : 0;
    QSizeF size = text().isEmpty() ? QSizeF() : textBounds(font(), text(), textWidth, look.maximumLines).size();
    if (!symbol_.isEmpty()) {
        const int side = symbolFont_.pixelSize();
        size.rwidth() += side + (text().isEmpty() ? 0 : symbolSpacing);
        size.rheight() = std::max<double>(size.height(), side);
    }
    return QSize(int(std::ceil(size.width())), int(std::ceil(size.height()))); // rounded down, a label would wrap
}

QSize PlateButton::sizeHint() const {
    const PlateLook look = currentLook();
    const QSize label = labelSize();
    const int width = look.fixedWidth ? look.fixedWidth : label.width() + 2 * look.horizontalPadding;
    return {width, std::max(look.minimumHeight, label.height())};
}

double PlateButton::radius() const {
    const PlateLook look = currentLook();
    // The capsule value is a marker, not a length: a 28-high button gets radius 14.
    return look.cornerRadius == PlateLook::capsule ? height() / 2.0 : look.cornerRadius;
}

bool PlateButton::hitButton(const QPoint& pos) const {
    QPainterPath plate;
    plate.addRoundedRect(QRectF(rect()), radius(), radius());
    return plate.contains(QPointF(pos));
}

QString PlateButton::shownText(int width) const {
    const PlateLook look = currentLook();
    if (look.maximumLines > 1) return text();
    return QFontMetrics(font()).elidedText(text(), Qt::ElideRight, width);
}

void PlateButton::paintEvent(QPaintEvent*) {
    const PlateLook look = currentLook();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(look.opacity);
    painter.setPen(Qt::NoPen);
    painter.setBrush(look.fill.resolved(*this));
    painter.drawRoundedRect(QRectF(rect()), radius(), radius());

    const QColor ink = look.text.resolved(*this);
    const QSize label = labelSize();
    // A button narrower than its hint shrinks the label box rather than the padding.
    const int labelWidth = std::min(label.width(), width() - 2 * look.horizontalPadding);
    QRectF area((width() - labelWidth) / 2.0, (height() - label.height()) / 2.0, labelWidth, label.height());
    if (!symbol_.isEmpty()) {
        const int side = symbolFont_.pixelSize();
        const double gap = text().isEmpty() ? 0 : symbolSpacing;
        const QRectF symbolRect(symbolLeads_ ? area.left() : area.right() - side, (height() - side) / 2.0, side, side);
        norvi::editor::EditorIcons::paint(painter, symbol_, symbolRect, ink);
        // The symbol takes its end of the box and the text keeps the rest. With a box from 16 to
        // 84 and a trailing 14-wide symbol, the symbol covers 70 to 84 and the text 16 to 64.
        if (symbolLeads_) area.setLeft(symbolRect.right() + gap);
        else area.setRight(symbolRect.left() - gap);
    }
    if (text().isEmpty()) return;
    painter.setPen(ink);
    painter.setFont(font());
    const int flags = Qt::AlignCenter | (look.maximumLines > 1 ? Qt::TextWordWrap : 0);
    // The extra pixel makes up for the truncation to int, which could otherwise elide text that
    // fits.
    painter.drawText(area, flags, shownText(int(area.width()) + 1));
}

} // namespace kadro
