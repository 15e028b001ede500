/*
 * Hands PlateButton a callback holding its own copy of the style, so later changes to the caller's
 * style do not reach the button.
 */
#pragma once
#include "Kadro2PanelUI/Components/Buttons/KadroCTAStyle.h"
#include "Kadro2PanelUI/Components/Buttons/PlateButton.h"

namespace kadro {

// A button in the call-to-action style.
class KadroCTAButton : public PlateButton {
public:
    KadroCTAButton(const QString& text, KadroCTAStyle style, QWidget* parent = nullptr)
        : PlateButton(text, [style](bool enabled, bool pressed) { return style.look(enabled, pressed); },
                      parent) {}
};

} // namespace kadro
