#pragma once
// The tints of the settings row kit: white at low opacities over the panel grey, and the accent.
#include "Kadro2PanelUI/Style/PanelColors.h"

namespace kadro::settings_kit_look {

inline QColor idleOutline() { return PanelColors::white(0.45); }
inline QColor cardFill() { return PanelColors::white(0.03); }
inline QColor cardBorder() { return PanelColors::white(0.05); }
inline QColor headerBackground() { return PanelColors::grey(38.0 / 255.0); }
inline QColor hoverFill() { return PanelColors::white(0.03); }
inline QColor fieldFill() { return PanelColors::white(0.05); }
inline QColor fieldBorder() { return PanelColors::white(0.1); }
inline constexpr double disabledOpacity = 0.35;

} // namespace kadro::settings_kit_look
