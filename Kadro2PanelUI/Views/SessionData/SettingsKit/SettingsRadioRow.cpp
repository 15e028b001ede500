/*
 * Makes the whole row a button whose only visible parts are the frame's label and a painted ring.
 * The row's checked flag is the single state: the ring reads it while painting, and a click leaves
 * it alone and just runs `action`. Clearing the other choices of a group is up to the owner,
 * through `setSelected` on each row.
 */
#include "Kadro2PanelUI/Views/SessionData/SettingsKit/SettingsRadioRow.h"

#include "Kadro2PanelUI/Views/SessionData/SettingsKit/SettingsKitLook.h"
#include "Kadro2PanelUI/Views/SessionData/SettingsKit/SettingsRowFrame.h"

#include <QPainter>

namespace kadro {
namespace {

// A 15 pt ring, with a 7 pt dot inside when selected.
class RadioIndicator final : public QWidget {
public:
    explicit RadioIndicator(const QAbstractButton& row) : row_(row) {
        setFixedSize(15, 15);
        // Lets clicks on the ring through to the row.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool on = row_.isChecked();
        p.setPen(QPen(on ? PanelColors::accent() : settings_kit_look::idleOutline(), 1.5));
        // Half the 1.5 pen falls outside the ellipse, so an inset of 0.75 keeps the whole stroke
        // within the 15 pt square.
        p.drawEllipse(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75));
        if (!on) return;
        p.setPen(Qt::NoPen);
        p.setBrush(PanelColors::accent());
        // Centred: (15 - 7) / 2 = 4 from the left and the top.
        p.drawEllipse(QRectF(4, 4, 7, 7));
    }

private:
    const QAbstractButton& row_;
};

} // namespace

SettingsRadioRow::SettingsRadioRow(const QString& label, bool isSelected, bool isEnabled, std::function<void()> action,
                                   QWidget* parent)
    : QAbstractButton(parent), frame_(new SettingsRowFrame(label, std::nullopt, 28, new RadioIndicator(*this))) {
    frame_->fill(*this);
    setAccessibleName(label);
    setCheckable(true);
    setChecked(isSelected);
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
    setRowEnabled(isEnabled);
}

void SettingsRadioRow::setSelected(bool isSelected) {
    setChecked(isSelected);
    // The ring holds no state of its own, so it is asked to paint again.
    frame_->trailing()->update();
}

void SettingsRadioRow::setRowEnabled(bool isEnabled) { SettingsRowFrame::applyEnabled(*this, isEnabled); }

} // namespace kadro
