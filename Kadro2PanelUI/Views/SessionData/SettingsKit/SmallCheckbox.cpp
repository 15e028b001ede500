/*
 * Paints a fixed-size check box from a single flag that changes only through `setOn`, which
 * schedules a repaint.
 */
#include "Kadro2PanelUI/Views/SessionData/SettingsKit/SmallCheckbox.h"

#include "Kadro2PanelUI/Components/Cards/CardPainting.h"
#include "Kadro2PanelUI/Views/SessionData/SettingsKit/SettingsKitLook.h"
#include "NorviEditorEngine/Views/Icons/EditorIcons.h"

#include <QPainter>

namespace kadro {

SmallCheckbox::SmallCheckbox(bool isOn, QWidget* parent) : QWidget(parent), isOn_(isOn) {
    setFixedSize(16, 16);
    // Mouse events pass through to the widget beneath, so the box never handles a click itself.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void SmallCheckbox::setOn(bool isOn) {
    if (isOn == isOn_) return;
    isOn_ = isOn;
    update();
}

void SmallCheckbox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    if (isOn_) CardPainting::fillRounded(p, box, 4, PanelColors::accent());
    CardPainting::strokeInside(p, box, 4, 1.5, isOn_ ? PanelColors::accent() : settings_kit_look::idleOutline());
    // Drawn last, over the fill; an inset of 3.5 on each side leaves 9 by 9 for the check.
    if (isOn_)
        norvi::editor::EditorIcons::paint(p, QStringLiteral("checkmark"), box.adjusted(3.5, 3.5, -3.5, -3.5),
                                          PanelColors::label(*this));
}

} // namespace kadro
