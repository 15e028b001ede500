/*
 * Keeps the full text apart from the shortened one the label shows. A change of text, mode, width
 * or font ends in elide(), which derives the shown text from the full one again, so cuts never add
 * up.
 */
#include "Kadro2PanelUI/Components/Support/ElidedLabel.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>

namespace kadro {

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QLabel(parent), fullText_(text) {
    setToolTip(text);
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The text's own width is ignored, so a long text can't widen the layout and the label takes
    // the width it is given.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    elide();
}

void ElidedLabel::setFullText(const QString& text) {
    if (text == fullText_) return;
    fullText_ = text;
    setToolTip(text);
    elide();
}

void ElidedLabel::setElideMode(Qt::TextElideMode mode) {
    mode_ = mode;
    elide();
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) elide();
}

void ElidedLabel::keyPressEvent(QKeyEvent* event) {
    // When nothing was cut, QLabel's own handling copies just the selected part.
    if (event->matches(QKeySequence::Copy) && hasSelectedText() && text() != fullText_) {
        QGuiApplication::clipboard()->setText(fullText_);
        event->accept();
        return;
    }
    QLabel::keyPressEvent(event);
}

void ElidedLabel::elide() {
    const QString shown = fontMetrics().elidedText(fullText_, mode_, width());
    // Setting the same text again would drop the user's selection for nothing.
    if (shown != text()) setText(shown);
}

} // namespace kadro
