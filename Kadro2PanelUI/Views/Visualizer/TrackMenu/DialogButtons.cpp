/*
 * Lays out Cancel and a primary button at the right end and runs the owner's callbacks, either of
 * which may be empty. Disabling is a look only: the primary button still reports clicks, so its
 * callback has to decide whether to act.
 */
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/DialogButtons.h"

#include "Kadro2PanelUI/Components/Buttons/ChromeButton.h"
#include "Kadro2PanelUI/Components/Buttons/KadroCTAStyle.h"
#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"

#include <QHBoxLayout>
#include <QShortcut>

namespace kadro {

DialogButtons::DialogButtons(const QString& primary, bool isEnabled, std::function<void()> onPrimary,
                             std::function<void()> onCancel, QWidget* parent)
    : QWidget(parent), isEnabled_(isEnabled), cancel_(new ChromeButton("Cancel", this)),
      primary_(new PlateButton(primary,
                               [this](bool enabled, bool pressed) {
                                   PlateLook look = KadroCTAStyle{true, false}.look(enabled, pressed);
                                   // Read each time the look is asked for, so setEnabledLook()
                                   // needs just a repaint; 0.35 replaces the opacity the style
                                   // chose.
                                   if (!isEnabled_) look.opacity = 0.35;
                                   return look;
                               },
                               this)) {
    auto* row = BoxLayouts::row(this, {0, 4, 0, 0}, 8);
    row->addStretch(1);
    row->addWidget(cancel_);
    row->addWidget(primary_);
    // Shared by the click and the Escape shortcut, so both ways of cancelling do the same.
    auto cancel = [run = std::move(onCancel)] {
        if (run) run();
    };
    connect(cancel_, &QAbstractButton::clicked, this, cancel);
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), cancel_), &QShortcut::activated, this, cancel);
    connect(primary_, &QAbstractButton::clicked, this, [run = std::move(onPrimary)] {
        if (run) run();
    });
}

void DialogButtons::setEnabledLook(bool isEnabled) {
    isEnabled_ = isEnabled;
    primary_->update();
}

} // namespace kadro
