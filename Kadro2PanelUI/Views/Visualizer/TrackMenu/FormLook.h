#pragma once
// The fixed colours of the track dialogs.
#include "Kadro2PanelUI/Views/Visualizer/LabelInk.h"

namespace kadro::form_look {

inline QColor dialogBackground() { return PanelColors::kadroARGB(0xFF2A2B30); }
inline QColor boxFill() { return PanelColors::kadroARGB(0xFF1E1F24); }
inline QColor boxBorder() { return PanelColors::kadroARGB(0xFF3A3A3A); }
using label_ink::primary;
using label_ink::secondary;
using label_ink::tertiary;

} // namespace kadro::form_look
