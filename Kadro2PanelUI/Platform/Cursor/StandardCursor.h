#pragma once
// What counts as one of the standard cursors, and how a foreign one is put right.
#include <QCursor>
#include <QPoint>

#include <functional>
#include <optional>

class QWidget;

namespace kadro {

class StandardCursor {
public:
    StandardCursor() = delete;

    // A bitmap cursor is foreign; so is an I-beam when the mouse is not over text.
    static bool isForeign(Qt::CursorShape shape, bool overText);

    // The cursor shown now: the application's override cursor, else the cursor of the widget under the
    // mouse in `window`; none when neither is there.
    static std::optional<Qt::CursorShape> current(const QWidget* window);

    // Sets the arrow in place of a foreign current cursor: as the override cursor when one is set,
    // else on the widget under the mouse. `overText` is asked only for an I-beam.
    static void replaceForeign(QWidget* window, const std::function<bool()>& overText);

    // Text that can be edited or selected is at `globalPosition` in `window`.
    static bool isTextAt(const QWidget* window, QPoint globalPosition);
};

} // namespace kadro
