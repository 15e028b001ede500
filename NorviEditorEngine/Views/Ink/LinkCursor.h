#pragma once

class QWidget;

namespace norvi::editor {

// Gives a clickable control the pointing-hand cursor while the pointer is over it. Qt sets and restores
// a widget's cursor itself, so nothing stays pushed when the pointer leaves or the control goes away.
// Disabled leaves the control's cursor as it is.
void linkCursor(QWidget& control, bool enabled = true);

} // namespace norvi::editor
