#pragma once
// The visualiser's fixed colours, in sRGB.
#include "Kadro2PanelUI/Style/PanelColors.h"

#include <QColor>

namespace kadro::visualizer_look {

inline QColor screenBackground() { return PanelColors::grey(38.0 / 255); }
inline QColor headerBackground() { return PanelColors::white(8.0 / 255); }
inline QColor hairline() { return PanelColors::white(13.0 / 255); }
// The tertiary label colour of the dark appearance.
inline QColor tertiaryLabel() { return PanelColors::tertiaryInk(); }
// Red text that stays readable on the visualiser's dark surfaces.
inline QColor alertText() { return {255, 105, 97}; }

} // namespace kadro::visualizer_look
