#pragma once
#include "Kadro2PanelUI/Components/Buttons/PlateButton.h"

namespace kadro {

// The small buttons of the screens' chrome: the label on a slightly lighter rounded plate that
// brightens while pressed and fades when disabled. No hover look.
class ChromeButton : public PlateButton {
public:
    static PlateLook look(bool isEnabled, bool isPressed) {
        PlateLook look;
        look.text = PanelInk::label();
        look.fill = PanelInk::white(isPressed ? 0.16 : 0.1);
        look.cornerRadius = 6;
        look.horizontalPadding = 9;
        look.minimumHeight = 22;
        look.opacity = isEnabled ? 1 : 0.5;
        return look;
    }

    explicit ChromeButton(const QString& text, QWidget* parent = nullptr) : PlateButton(text, &look, parent) {}
};

} // namespace kadro
