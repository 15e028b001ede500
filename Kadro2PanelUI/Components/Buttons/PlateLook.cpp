/*
 * Turns an ink's role and opacity into a concrete colour on each call; only the label role depends
 * on the widget passed in.
 */
#include "Kadro2PanelUI/Components/Buttons/PlateLook.h"

#include "Kadro2PanelUI/Style/PanelColors.h"

namespace kadro {

QColor PanelInk::resolved(const QWidget& widget) const {
    switch (kind) {
    case Kind::accent: return PanelColors::withOpacity(PanelColors::accent(), opacity);
    case Kind::white: return PanelColors::white(opacity);
    case Kind::label: break;
    }
    return PanelColors::withOpacity(PanelColors::label(widget), opacity);
}

} // namespace kadro
