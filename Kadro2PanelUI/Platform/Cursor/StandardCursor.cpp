/*
 * Decides whether the cursor now in force is foreign and puts the arrow in its place. The override
 * cursor is considered before any widget's own, both when reading and when replacing, so the
 * change lands on the cursor that was judged.
 */
#include "Kadro2PanelUI/Platform/Cursor/StandardCursor.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace kadro {

namespace {

QWidget* widgetUnderMouse(const QWidget* window, QPoint globalPosition) {
    if (!window) return nullptr;
    // childAt() gives null over the window's bare area, where the window's own cursor applies.
    QWidget* child = window->childAt(window->mapFromGlobal(globalPosition));
    return child ? child : const_cast<QWidget*>(window);
}

bool isText(const QWidget* widget) {
    if (qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget)) return true;
    if (qobject_cast<const QLineEdit*>(widget)) return true; // editable, or read-only and still selectable
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextEditable);
    return false;
}

} // namespace

bool StandardCursor::isForeign(Qt::CursorShape shape, bool overText) {
    if (shape == Qt::BitmapCursor) return true;
    return shape == Qt::IBeamCursor && !overText;
}

std::optional<Qt::CursorShape> StandardCursor::current(const QWidget* window) {
    if (const QCursor* override = QGuiApplication::overrideCursor()) return override->shape();
    if (const QWidget* under = widgetUnderMouse(window, QCursor::pos())) return under->cursor().shape();
    return std::nullopt;
}

void StandardCursor::replaceForeign(QWidget* window, const std::function<bool()>& overText) {
    const auto shape = current(window);
    // The text test runs only for an I-beam, since a bitmap cursor is foreign wherever it is.
    // After a replacement the shape is the arrow, so a repeated call stops here.
    if (!shape || !isForeign(*shape, *shape == Qt::IBeamCursor && overText())) return;
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(QCursor(Qt::ArrowCursor));
    else
        widgetUnderMouse(window, QCursor::pos())->setCursor(Qt::ArrowCursor);
}

bool StandardCursor::isTextAt(const QWidget* window, QPoint globalPosition) {
    // Climbs the parents because the widget under the mouse in a text edit is its viewport, not
    // the edit itself. It ends at the window, so a text widget that opened this window does not
    // count.
    for (const QWidget* widget = widgetUnderMouse(window, globalPosition); widget; widget = widget->parentWidget()) {
        if (isText(widget)) return true;
        if (widget == window) break;
    }
    return false;
}

} // namespace kadro
