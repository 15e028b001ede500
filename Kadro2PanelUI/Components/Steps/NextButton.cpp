/*
 * A plate button that takes the call-to-action look, dims it further when disabled and runs the
 * given action on a click.
 */
#include "Kadro2PanelUI/Components/Steps/NextButton.h"

#include "Kadro2PanelUI/Components/Buttons/KadroCTAStyle.h"
#include "Kadro2PanelUI/Style/PanelFont.h"

namespace kadro {

PlateLook NextButton::look(bool isEnabled, bool isPressed) {
    PlateLook look = KadroCTAStyle{true, false}.look(isEnabled, isPressed);
    // Multiplied, not assigned, so a fade already in the style is kept: 0.5 would become 0.2.
    if (!isEnabled) look.opacity *= 0.4;
    return look;
}

NextButton::NextButton(const QString& title, bool isEnabled, std::function<void()> action, QWidget* parent)
    : PlateButton(title, &look, parent) {
    setTrailingSymbol(QStringLiteral("arrow.right"), PanelFont::of(TextStyle::subheadline, QFont::DemiBold));
    setEnabled(isEnabled);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        // Calling an empty std::function throws, so a button without an action ignores the click.
        if (action) action();
    });
}

} // namespace kadro
