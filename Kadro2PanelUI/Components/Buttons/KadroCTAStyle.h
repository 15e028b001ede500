#pragma once
#include "Kadro2PanelUI/Components/Buttons/PlateLook.h"

namespace kadro {

// The call-to-action capsule: primary (accent) or secondary (neutral), regular or compact.
struct KadroCTAStyle {
    bool isPrimary = true;
    bool isCompact = false;

    PlateLook look(bool isEnabled, bool isPressed) const {
        PlateLook look;
        look.text = isPrimary ? PanelInk::white() : PanelInk::label();
        look.fill = isPrimary && isEnabled ? PanelInk::accent() : PanelInk::label(0.08);
        look.horizontalPadding = isCompact ? 12 : 16;
        look.minimumHeight = isCompact ? 22 : 28;
        look.opacity = isPressed ? 0.8 : isEnabled ? 1 : 0.5;
        return look;
    }
};

} // namespace kadro
