#include "NorviEditorEngine/Views/Ink/ShapedTextCache.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

namespace norvi::editor {

namespace {

bool keepsShape(const QPainter& painter, int flags, const QString& text) {
    const QFont& font = painter.font();
    const bool breaks = !(flags & Qt::TextSingleLine) && text.contains(u'\n');
    return !(flags & ~ShapedTextCache::keptFlags) && !breaks &&
           painter.layoutDirection() != Qt::RightToLeft && !font.underline() && !font.overline() &&
           !font.strikeOut() && !text.contains(QChar(0x9c));
}

// A centring offset rounded to whole device pixels along `scale`, as the painter rounds it.
double roundedOffset(double offset, const QTransform& transform, double scale) {
    if (transform.type() > QTransform::TxScale || scale == 0) return offset;
    return qRound(offset * scale) / scale;
}

// A single line's breaks and tabs are spaces, as the painter's own layout has them.
QString asOneLine(QString text) {
    for (QChar& c : text)
        if (c == u'\r' || c == u'\n' || c == u'\t') c = u' ';
    return text;
}

// Laid out as the painter lays out one left-aligned line: on a line too wide to wrap, at the top.
std::unique_ptr<QTextLayout> layOut(const QString& text, const QFont& font, Qt::LayoutDirection direction,
                                    QSizeF& size, double& advance) {
    auto layout = std::make_unique<QTextLayout>(asOneLine(text), font);
    QTextOption option;
    option.setTextDirection(direction);
    option.setAlignment(Qt::AlignLeft);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    const bool single = !layout->createLine().isValid();
    layout->endLayout();
    if (!single) return nullptr;
    // The painter centres the line's own height, not QTextLine::height()'s, which is rounded up.
    size = QSizeF(line.naturalTextWidth(), line.ascent() + line.descent());
    advance = line.horizontalAdvance();
    return layout;
}

} // namespace

ShapedTextCache::ShapedTextCache(std::size_t capacity) : capacity_(capacity) {}
ShapedTextCache::~ShapedTextCache() = default;
ShapedTextCache::ShapedTextCache(ShapedTextCache&&) noexcept = default;
ShapedTextCache& ShapedTextCache::operator=(ShapedTextCache&&) noexcept = default;

void ShapedTextCache::clear() {
    lines_.clear();
}

const ShapedTextCache::Line& ShapedTextCache::shaped(QPainter& painter, const QString& text) {
    const QFont& font = painter.font();
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 0;
    const Qt::LayoutDirection direction = painter.layoutDirection();
    if (lines_.size() >= capacity_ && !lines_.contains(text)) lines_.clear();
    Line& line = lines_[text];
    if (line.laidOut && line.font == font && line.dpi == dpi && line.direction == direction) return line;
    line.font = font;
    line.dpi = dpi;
    line.direction = direction;
    line.laidOut = true;
    line.layout = layOut(text, font, direction, line.size, line.advance);
    return line;
}

// The painter clips to `rect` only when the line overflows it; it rounds the vertical centring, and the
// horizontal one only for that test.
void ShapedTextCache::draw(QPainter& painter, const QRectF& rect, int flags, const QString& text) {
    if (text.isEmpty() || painter.pen().style() == Qt::NoPen) return;
    const Line* line = keepsShape(painter, flags, text) ? &shaped(painter, text) : nullptr;
    if (!line || !line->layout) {
        painter.drawText(rect, flags, text);
        return;
    }
    const QTransform& transform = painter.transform();
    double top = 0, left = 0, boundsLeft = 0;
    if (flags & Qt::AlignVCenter) top = (rect.height() - line->size.height()) / 2;
    if (flags & Qt::AlignHCenter) {
        boundsLeft = roundedOffset((rect.width() - line->size.width()) / 2, transform, transform.m11());
        left = (rect.width() - line->advance) / 2;
    }
    const QRectF bounds(rect.left() + boundsLeft, rect.top() + top, line->size.width(), line->size.height());
    const bool clips = !rect.contains(bounds);
    if (clips) {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
    }
    line->layout->lineAt(0).draw(&painter, QPointF(rect.left() + left, rect.top() + top));
    if (clips) painter.restore();
}

} // namespace norvi::editor
