/*
 * Ties a line edit's focus and key events to a coordinator that holds the owner's value and the
 * editing state. Gaining focus starts editing, each user edit is reformatted, and losing focus
 * commits the text and later restores the owner's value. State changes are posted to the event
 * loop, so they take effect after the focus event has been handled, and the coordinator's
 * notifications repaint the outline.
 */
#include "Kadro2PanelUI/Components/Timecode/TimecodeCounterField.h"

#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>

namespace kadro {
namespace {

// Focus that comes and goes with the window's activation or a popup leaves editing as it is.
bool movesWithin(Qt::FocusReason reason) {
    // Editing stays on in these two cases, so nothing is committed when the user switches windows
    // or opens the context menu.
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

} // namespace

TimecodeCounterField::TimecodeCounterField(const QString& value, TimecodeCounterCoordinator::Commit onCommit,
                                           QWidget* parent)
    : QLineEdit(value, parent), coordinator_(value, std::move(onCommit)),
      refresh_(coordinator_, this, [this] { update(); }) {
    setFrame(false);
    setAlignment(Qt::AlignCenter);
    setFont(PanelFont::of(TextStyle::body));
    setTextMargins(10, 0, 10, 0);
    setFixedHeight(boxHeight);
    setMinimumWidth(minimumWidth);
    setMaximumWidth(maximumWidth);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    setPalette(palette);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    connect(this, &QLineEdit::textEdited, this, [this] { reformat(); });
}

QSize TimecodeCounterField::sizeHint() const {
    // The 20 is the left and right text margins of 10 each.
    const int text = fontMetrics().horizontalAdvance(QStringLiteral("00:00:00:00")) + 20 + 4;
    return {std::clamp(text, minimumWidth, maximumWidth), boxHeight};
}

void TimecodeCounterField::setValue(const QString& value) {
    coordinator_.update(value);
    // The coordinator has the new value even when the text is left alone, so endEditing() compares
    // and restores against the latest one.
    if (!hasFocus() && text() != value) setText(value);
}

QColor TimecodeCounterField::outlineColour() const {
    return coordinator_.isEditing() ? PanelColors::accent() : PanelColors::white(20.0 / 255);
}

void TimecodeCounterField::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (coordinator_.isEditing()) return;
    QPointer<TimecodeCounterField> self(this);
    // Posted so that the mouse press which gave the focus is over before selectAll(); that press
    // would otherwise clear the selection. Focus may be gone by then, hence the check inside.
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (!self || !self->hasFocus()) return;
            self->coordinator_.setEditing(true);
            self->selectAll();
        },
        Qt::QueuedConnection);
}

void TimecodeCounterField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (!movesWithin(event->reason())) endEditing();
}

void TimecodeCounterField::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The focus loss reaches focusOutEvent() with another reason than the two exempt ones, so
        // Return shares the path of leaving the box.
        clearFocus(); // ends editing
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TimecodeCounterField::reformat() {
    if (const auto formatted = TimecodeCounterCoordinator::reformatted(text())) {
        // setText() does not emit textEdited, so this does not call reformat() again.
        setText(*formatted);
        setCursorPosition(int(formatted->size()));
    }
}

void TimecodeCounterField::endEditing() {
    QPointer<TimecodeCounterField> self(this);
    // Posted calls run in order: editing is switched off before the text is set back below.
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self) self->coordinator_.setEditing(false);
        },
        Qt::QueuedConnection);
    coordinator_.endEditing(text());
    // Back to the owner's value once the owner has answered, unless editing started again.
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self && !self->hasFocus() && self->text() != self->coordinator_.value())
                self->setText(self->coordinator_.value());
        },
        Qt::QueuedConnection);
}

void TimecodeCounterField::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(outlineColour(), 1));
    painter.setBrush(Qt::NoBrush);
    // The half pixel inset keeps the one pixel line inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6.5, 6.5);
}

} // namespace kadro
