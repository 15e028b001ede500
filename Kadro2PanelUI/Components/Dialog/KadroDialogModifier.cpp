/*
 * Puts up an overlay when the page's flag becomes true and takes it down when the flag becomes
 * false. refresh compares the flag with whether an overlay exists, so a repeated call changes
 * nothing.
 */
#include "Kadro2PanelUI/Components/Dialog/KadroDialogModifier.h"

#include "Kadro2PanelUI/Components/Dialog/KadroDialogOverlay.h"
#include "Kadro2PanelUI/Components/Support/PanelSurface.h"

namespace kadro {

KadroDialogModifier::KadroDialogModifier(QWidget& page, QString title, PresentationFlag& isPresented,
                                         std::optional<QString> message, std::vector<KadroDialogButton> buttons)
    : QObject(&page), page_(page), isPresented_(isPresented),
      card_(std::move(title), std::move(message), std::move(buttons), isPresented),
      refresh_(isPresented, this, [this] { refresh(); }) {
    // Covers a flag that is already true when the modifier is made.
    refresh();
}

// Runs before the members are destroyed, so the overlay goes before the card it was built with. If
// the overlay is already gone, the QPointer is null and the delete does nothing.
KadroDialogModifier::~KadroDialogModifier() { delete overlay_; }

KadroDialogOverlay* KadroDialogModifier::overlay() const { return overlay_; }

void KadroDialogModifier::refresh() {
    if (isPresented_.isPresented() && !overlay_) overlay_ = new KadroDialogOverlay(PanelSurface::of(page_), card_);
    if (!isPresented_.isPresented() && overlay_) {
        // Not deleted at once: the overlay may be inside its own key handler.
        overlay_->hide();
        overlay_->deleteLater();
        // Cleared without waiting for the deferred deletion, so a flag that turns true again
        // meanwhile gets a new overlay.
        overlay_ = nullptr;
    }
}

KadroDialogModifier* kadroDialog(QWidget& page, const QString& title, PresentationFlag& isPresented,
                                 std::optional<QString> message, std::vector<KadroDialogButton> buttons) {
    return new KadroDialogModifier(page, title, isPresented, std::move(message), std::move(buttons));
}

} // namespace kadro
