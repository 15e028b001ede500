#include "NorviEditorEngine/Views/Components/ShapedLabel.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>

namespace norvi::editor {

// As QLabel lays out a plain line: its contents rectangle, no frame, margin or indent, one line.
bool ShapedLabel::keepsShape() const {
    const QString& shown = text();
    const bool plain =
        textFormat() == Qt::PlainText || (textFormat() == Qt::AutoText && !Qt::mightBeRichText(shown));
    const auto selectable = Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard;
    return plain && !wordWrap() && frameShape() == QFrame::NoFrame && frameWidth() == 0 && margin() == 0 &&
           indent() <= 0 && !buddy() && !(textInteractionFlags() & selectable) &&
           layoutDirection() == Qt::LeftToRight && !shown.isRightToLeft() && styleSheet().isEmpty() &&
           !style()->inherits("QStyleSheetStyle") && !shown.contains(u'\t') && !shown.contains(u'\n') &&
           !shown.contains(u'\r');
}

// The pen and text are those the style's item text draws with.
void ShapedLabel::paintEvent(QPaintEvent* event) {
    if (text().isEmpty() || !keepsShape()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    painter.setPen(QPen(option.palette.brush(foregroundRole()), painter.pen().widthF()));
    // Left to right, an absolute alignment is the alignment itself.
    shaped_.draw(painter, QRectF(contentsRect()), int(alignment() & ~Qt::AlignAbsolute), text());
}

} // namespace norvi::editor
