/*
 * Shows one bar control as a button and animates its hover fill and its symbol changes. State
 * comes in through apply, which updates the Qt properties and starts a symbol replace if needed,
 * while pointer events reach setHovering through hoverChanged. Both animations only write a
 * progress value and request a repaint; paintEvent hands those values and the current surface to
 * the style.
 */
#include "NorviEditorEngine/Views/ControlBar/Bar/BarButton.h"

#include "NorviEditorEngine/Views/Ink/LinkCursor.h"
#include "NorviEditorEngine/Views/Motion/ReduceMotion.h"

#include <QEasingCurve>
#include <QEvent>
#include <QPainter>

namespace norvi::editor {

BarButton::BarButton(QWidget* parent) : HoverTracking(parent) {
    setFixedSize(sizeHint());
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    hoverFade_.setDuration(int(BarControlStyle::hoverFadeSeconds * 1000));
    hoverFade_.setEasingCurve(QEasingCurve::OutCubic);
    QObject::connect(&hoverFade_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        hoverAmount_ = value.toDouble();
        update();
    });
    symbolReplace_.setDuration(int(BarControlStyle::symbolReplaceSeconds * 1000));
    symbolReplace_.setEasingCurve(QEasingCurve::InOutCubic);
    symbolReplace_.setStartValue(0.0);
    symbolReplace_.setEndValue(1.0);
    QObject::connect(&symbolReplace_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        replaceProgress_ = value.toDouble();
        // Dropping the old symbol ends the replace: from here on symbolReplace() reports nothing
        // leaving and a progress of 1.
        if (replaceProgress_ >= 1) leavingSymbol_.clear();
        update();
    });
}

QSize BarButton::sizeHint() const {
    return {int(BarControlStyle::labelWidth), int(BarControlStyle::labelHeight)};
}

void BarButton::apply(const BarControl& control) {
    // An equal control is skipped only once a symbol is set, so a first control equal to the
    // default one still gets its properties applied.
    if (control == control_ && !control_.symbol.empty()) return;
    // Copied before control_ is overwritten, since the replace needs the old symbol.
    const std::string previous = control_.symbol;
    control_ = control;
    if (!previous.empty() && previous != control.symbol) replaceSymbol(previous);
    setEnabled(!control.disabled);
    setToolTip(QString::fromStdString(control.help));
    setAccessibleName(QString::fromStdString(control.accessibilityLabel.empty() ? control.help
                                                                                 : control.accessibilityLabel));
    if (control.showsLinkCursor())
        linkCursor(*this);
    else
        unsetCursor();
    update();
}

// Hover here is the flag, which flips at once; the gradual part travels separately as
// hoverAmount_.
BarControlStyle::Surface BarButton::surface() const {
    return {control_.isOn, control_.secondary, isDown(), isEnabled(), hovering_};
}

void BarButton::replaceSymbol(const std::string& previous) {
    symbolReplace_.stop();
    if (ReduceMotion::isOn()) {
        leavingSymbol_.clear();
        replaceProgress_ = 1;
        return;
    }
    // A change in the middle of a replace starts over with the latest symbol as the leaving one;
    // the symbol that was still fading out disappears.
    leavingSymbol_ = QString::fromStdString(previous);
    replaceProgress_ = 0;
    symbolReplace_.start();
}

BarSymbolReplace BarButton::symbolReplace() const {
    return {leavingSymbol_, leavingSymbol_.isEmpty() ? 1 : replaceProgress_};
}

void BarButton::setHovering(bool hovering) {
    if (hovering == hovering_) return;
    hovering_ = hovering;
    hoverFade_.stop();
    const double target = hovering ? 1 : 0;
    if (ReduceMotion::isOn()) {
        hoverAmount_ = target;
        update();
        return;
    }
    // Fading from the current amount avoids a jump when the pointer turns back: left at 0.4, the
    // fill goes from 0.4 to 0 over the full duration.
    hoverFade_.setStartValue(hoverAmount_);
    hoverFade_.setEndValue(target);
    hoverFade_.start();
}

// Enablement is read only when the pointer enters or leaves; enabling a control under a resting
// pointer does not light it up.
void BarButton::hoverChanged() { setHovering(isHovered() && isEnabled()); }

void BarButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    BarControlStyle::paint(painter, QRectF(rect()), QString::fromStdString(control_.symbol), surface(), palette(),
                           hoverAmount_, symbolReplace());
}

} // namespace norvi::editor
