/*
 * Turns a button's down and hover states into two animated levels and paints from them. Each paint
 * event first sets the targets of both levels, then applies the press level as scale and opacity,
 * and last lets the subclass draw with the highlight level.
 */
#include "Kadro2PanelUI/Components/Cards/PressableCard.h"

#include "Kadro2PanelUI/Components/Cards/StartIsCompact.h"
#include "NorviEditorEngine/Views/Motion/ReduceMotion.h"

#include <QEnterEvent>
#include <QPainter>

namespace kadro {

PressableCard::PressLook PressableCard::pressLook(bool pressed, bool reduceMotion) {
    if (!pressed) return {};
    return {reduceMotion ? 1.0 : 0.98, 0.85};
}

PressableCard::PressableCard(QWidget* parent)
    : HoverTracking(parent), highlight_(AppMotion::microFeedback(), *this),
      press_(AppMotion::microFeedback(), *this) {
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    compact_ = StartIsCompact::read(*this);
}

PressableCard::PressLook PressableCard::currentPressLook() const {
    const PressLook pressed = pressLook(true, norvi::editor::ReduceMotion::isOn());
    const double t = press_.value();
    // Moves from the resting look to the pressed one: at level 0.5 a scale of 0.98 gives 0.99 and
    // an opacity of 0.85 gives 0.925.
    return {1 + (pressed.scale - 1) * t, 1 + (pressed.opacity - 1) * t};
}

QPainterPath PressableCard::outline() const {
    QPainterPath path;
    path.addRect(QRectF(rect()));
    return path;
}

void PressableCard::paintEvent(QPaintEvent*) {
    // Qt repaints a button when its down state changes, so the press is picked up here. A target
    // that is already set is ignored, so the repaints of a running motion do not restart it.
    press_.moveTo(isDown() ? 1 : 0);
    highlight_.moveTo(isHighlighted() ? 1 : 0);
    const PressLook look = currentPressLook();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    // Moves the origin to the centre and back around the scaling; without this the card would
    // shrink towards its top left corner.
    painter.translate(centre);
    painter.scale(look.scale, look.scale);
    painter.translate(-centre);
    painter.setOpacity(cardOpacity() * look.opacity);
    paintCard(painter, highlight_.value());
}

bool PressableCard::hitButton(const QPoint& pos) const { return outline().contains(QPointF(pos)); }

void PressableCard::hoverChanged() {
    highlight_.moveTo(isHighlighted() ? 1 : 0);
}

bool PressableCard::event(QEvent* event) {
    if (StartIsCompact::isChange(*event)) {
        const bool compact = StartIsCompact::read(*this);
        // The event can arrive without a change to this flag, for instance on a new parent with
        // the same setting.
        if (compact != compact_) {
            compact_ = compact;
            compactChanged();
            updateGeometry();
            update();
        }
    }
    // A card that is disabled under the pointer drops its highlight at once instead of fading out.
    if (event->type() == QEvent::EnabledChange) highlight_.moveTo(isHighlighted() ? 1 : 0, false);
    return QAbstractButton::event(event);
}

} // namespace kadro
