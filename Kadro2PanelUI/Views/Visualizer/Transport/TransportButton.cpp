/*
 * Paints a symbol and an optional ring from the current item and a hover level. setItem() copies
 * the item's state into the Qt button properties, while the colours and the ring read item_
 * itself. A hover change on a transport button starts an animation that moves hoverLevel_, and
 * each step repaints.
 */
#include "Kadro2PanelUI/Views/Visualizer/Transport/TransportButton.h"

#include "Kadro2PanelUI/Style/AppMotion.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Views/Visualizer/VisualizerLook.h"
#include "NorviEditorEngine/Views/Icons/EditorIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace kadro {

TransportButton::TransportButton(Kind kind, QWidget* parent) : HoverTracking(parent), kind_(kind) {
    setFixedSize(width, height);
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::NoFocus);
    AppMotion::microFeedback().drive(hoverAnimation_, this, [this](double progress) {
        const double target = isHovered() ? 1 : 0;
        // Moves from the level at the last hover change towards the current target. If the pointer
        // leaves at 0.4, half progress gives 0.4 + (0 - 0.4) * 0.5 = 0.2.
        hoverLevel_ = hoverFrom_ + (target - hoverFrom_) * progress;
        update();
    });
}

void TransportButton::setItem(Item item) {
    // An equal item returns before setEnabled(), so an enabled state that the owner set afterwards
    // stays in place.
    if (item == item_) return;
    item_ = std::move(item);
    setEnabled(item_.isEnabled);
    setToolTip(item_.help);
    setAccessibleName(item_.help);
    // Must come before setChecked(), which has no effect on a button that is not checkable.
    setCheckable(kind_ == Kind::tool);
    setChecked(kind_ == Kind::tool && item_.isOn); // the selected trait
    update();
}

QColor TransportButton::symbolColour() const {
    if (item_.isOn) return PanelColors::accent();
    if (kind_ == Kind::tool) return PanelColors::secondaryLabel(*this);
    return item_.isEnabled ? PanelColors::label(*this) : visualizer_look::tertiaryLabel();
}

double TransportButton::targetRingOpacity() const {
    if (item_.isOn) return 1;
    // The value a fade ends at; ringOpacity() gives the one drawn now. Being on wins over hover
    // and the disabled state in both.
    return kind_ == Kind::transport && isHovered() && item_.isEnabled ? 1 : 0;
}

double TransportButton::ringOpacity() const {
    if (item_.isOn) return 1;
    return kind_ == Kind::transport && item_.isEnabled ? hoverLevel_ : 0;
}

void TransportButton::hoverChanged() {
    // Starting from the present level lets a fade turn round midway without a jump.
    hoverFrom_ = hoverLevel_;
    if (kind_ == Kind::tool) return;
    // start() does nothing on a running animation, so it is stopped first to begin again from zero
    // progress.
    hoverAnimation_.stop();
    hoverAnimation_.start();
}

void TransportButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(0, 0, width, height);
    const double side = 15; // the body text style's symbol size
    const QRectF symbol(frame.center().x() - side / 2, frame.center().y() - side / 2, side, side);
    norvi::editor::EditorIcons::paint(painter, item_.symbol, symbol, symbolColour());
    if (const double opacity = ringOpacity(); opacity > 0) {
        QPainterPath ring;
        // The inset path is 21 × 19, and the pen of width 1 adds half a point on each side, which
        // makes the ring 22 × 20.
        ring.addRoundedRect(frame.adjusted(2.5, 2.5, -2.5, -2.5), 4.5, 4.5);
        painter.setPen(QPen(PanelColors::withOpacity(PanelColors::accent(), opacity), 1));
        painter.drawPath(ring);
    }
}

} // namespace kadro
