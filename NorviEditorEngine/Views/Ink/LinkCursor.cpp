/*
 * Applies the hand cursor when enabled, and has no path that removes it.
 */
#include "NorviEditorEngine/Views/Ink/LinkCursor.h"

#include <QWidget>

namespace norvi::editor {

void linkCursor(QWidget& control, bool enabled) {
    if (enabled) control.setCursor(Qt::PointingHandCursor);
}

} // namespace norvi::editor
