/*
 * Turns a click anywhere on the row into a request for the opposite state, without changing the
 * state itself. The row is the button, while the frame and the box inside it only show things. A
 * click runs `onChange`, and the tick moves once the owner answers with `setOn`. Hover and enabled
 * changes both end in `hoverChanged()`, which sets the level that `paintEvent` draws.
 */
#include "Kadro2PanelUI/Views/SessionData/SettingsKit/SettingsCheckboxRow.h"

#include "Kadro2PanelUI/Components/Support/RoundedClip.h"
#include "Kadro2PanelUI/Views/SessionData/SettingsKit/SettingsKitLook.h"
#include "Kadro2PanelUI/Views/SessionData/SettingsKit/SettingsRowFrame.h"
#include "Kadro2PanelUI/Views/SessionData/SettingsKit/SmallCheckbox.h"

#include <QEvent>
#include <QPainter>

namespace kadro {

SettingsCheckboxRow::SettingsCheckboxRow(const QString& label, std::optional<QString> hint, bool isOn, bool isEnabled,
                                         std::function<void(bool)> onChange, QWidget* parent)
    : HoverTracking(parent), box_(new SmallCheckbox(isOn)),
      frame_(new SettingsRowFrame(label, std::move(hint), 28, box_)), hover_(AppMotion::microFeedback(), *this) {
    frame_->fill(*this);
    setAccessibleName(label);
    setCheckable(true);
    setChecked(isOn);
    // `nextCheckState()` is empty, so `isChecked()` is still the old state here: a row that is on
    // reports false.
    connect(this, &QAbstractButton::clicked, this, [this, onChange = std::move(onChange)] {
        if (onChange) onChange(!isChecked());
    });
    setRowEnabled(isEnabled);
}

// The state lives in the button and in the box, so both are set together.
void SettingsCheckboxRow::setOn(bool isOn) {
    setChecked(isOn);
    box_->setOn(isOn);
}

void SettingsCheckboxRow::setRowEnabled(bool isEnabled) { SettingsRowFrame::applyEnabled(*this, isEnabled); }

void SettingsCheckboxRow::hoverChanged() {
    hover_.moveTo(isHovered() && isEnabled() ? 1 : 0);
}

void SettingsCheckboxRow::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    // A row disabled under the pointer gets no new hover event, so its fill is sent back to 0 from
    // here.
    if (event->type() == QEvent::EnabledChange) hoverChanged();
}

// The hover fill follows the card's rounded corners.
void SettingsCheckboxRow::paintEvent(QPaintEvent*) {
    if (hover_.value() <= 0) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setClipPath(RoundedClip::shapeFor(*this));
    QColor fill = settings_kit_look::hoverFill();
    // Scales the tint by the hover level: halfway through the fade an opacity of 0.03 becomes
    // 0.015.
    fill.setAlphaF(fill.alphaF() * float(hover_.value()));
    p.fillRect(rect(), fill);
}

} // namespace kadro
