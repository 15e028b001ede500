/*
 * Chooses between two plate looks with a function that runs whenever the look is asked for, so the
 * plain look picks up the current hover level each time. Pointer changes set that level's target
 * in hoverChanged(), and hoverFill() turns it into the plate's opacity.
 */
#include "Kadro2PanelUI/Views/Settings/Categories/DialogTextButton.h"

#include "Kadro2PanelUI/Components/Buttons/KadroCTAStyle.h"

namespace kadro {

DialogTextButton::DialogTextButton(const QString& title, bool isConfirm, std::function<void()> action,
                                   QWidget* parent)
    : HoverTracking(title,
                    [this, isConfirm](bool enabled, bool pressed) {
                        if (isConfirm) return KadroCTAStyle{true, false}.look(enabled, pressed);
                        PlateLook look;
                        look.text = PanelInk::label(0.55);
                        // At level 0 the plate is invisible; half-way through the fade, 0.5 × 0.06
                        // gives an opacity of 0.03.
                        look.fill = PanelInk::white(hoverFill());
                        look.cornerRadius = 8;
                        look.horizontalPadding = 12;
                        look.minimumHeight = 30; // 13-point text and 7 above and below
                        return look;
                    },
                    parent),
      isConfirm_(isConfirm), hover_(AppMotion::microFeedback(), *this) {
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
}

void DialogTextButton::hoverChanged() {
    hover_.moveTo(isHovered() ? 1 : 0);
}

} // namespace kadro
