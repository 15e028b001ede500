/*
 * Draws a small switch and wires its clicks to the owner's callback. The switch holds a reference
 * to the row's `isOn_`, so that flag alone decides whether it is painted on or off. A click passes
 * the opposite of the flag to `onChange`; the knob moves only when the owner calls `setOn`.
 */
#include "Kadro2PanelUI/Views/SessionData/SettingsKit/SettingsToggleRow.h"

#include "Kadro2PanelUI/Style/PanelColors.h"

#include <QAbstractButton>
#include <QPainter>

namespace kadro {
namespace {

// A switch in the mini size, tinted with the accent when on. It shows `isOn` and only reports clicks.
class MiniSwitch final : public QAbstractButton {
public:
    // The reference is bound while the row's base is still being built, before `isOn_` has a
    // value, so this constructor must not read it.
    MiniSwitch(const QString& title, const bool& isOn) : isOn_(isOn) {
        setAccessibleName(title);
        setCheckable(true);
        setFixedSize(26, 15);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    // The owner sets the state; a click changes nothing here.
    void nextCheckState() override {}
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const double r = track.height() / 2;
        p.setPen(Qt::NoPen);
        p.setBrush(isOn_ ? PanelColors::accent() : PanelColors::white(isDown() ? 0.22 : 0.16));
        p.drawRoundedRect(track, r, r);
        const double knob = track.height() - 2;
        // The track is 25 by 14, so the knob is 12 wide and starts at x 1.5 when off and at 12.5
        // when on.
        const double x = isOn_ ? track.right() - 1 - knob : track.left() + 1;
        p.setBrush(PanelColors::white(0.95));
        p.drawEllipse(QRectF(x, track.top() + 1, knob, knob));
    }

private:
    const bool& isOn_;
};

} // namespace

SettingsToggleRow::SettingsToggleRow(const QString& label, std::optional<QString> hint, bool isOn, bool isEnabled,
                                     std::function<void(bool)> onChange, QWidget* parent)
    : SettingsRowFrame(label, std::move(hint), 28, new MiniSwitch(label, isOn_), parent), isOn_(isOn),
      toggle_(static_cast<QAbstractButton*>(trailing())) {
    toggle_->setChecked(isOn_);
    connect(toggle_, &QAbstractButton::clicked, this, [this, onChange = std::move(onChange)] {
        if (onChange) onChange(!isOn_);
    });
    setRowEnabled(isEnabled);
}

void SettingsToggleRow::setOn(bool isOn) {
    // Stored before the repaint, since painting reads this flag and not the button's checked
    // state.
    isOn_ = isOn;
    toggle_->setChecked(isOn);
    toggle_->update();
}

} // namespace kadro
