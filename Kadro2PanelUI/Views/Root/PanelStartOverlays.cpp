/*
 * Brings two overlays in line with the start model each time refresh runs. The pointers double as
 * the record of what is up, so repeated calls build nothing twice. Nothing here observes the
 * model: the owner has to call refresh after a change, including one made by an overlay's own
 * button.
 */
#include "Kadro2PanelUI/Views/Root/PanelStartOverlays.h"

#include "Kadro2PanelUI/Components/Support/OwnedFade.h"
#include "Kadro2PanelUI/PanelAccessViews/PanelSignInView.h"
#include "Kadro2PanelUI/PanelAccessViews/PanelWelcomeOverlay.h"
#include "Kadro2PanelUI/Style/AppMotion.h"
#include "Kadro2PanelUI/Views/Root/PanelStartModel.h"

namespace kadro {

PanelStartOverlays::PanelStartOverlays(PanelStartModel& start, PanelAccess* access, QWidget& panel)
    : start_(start), access_(access), panel_(panel) {}

void PanelStartOverlays::refresh() {
    if (start_.showsWelcome() && !welcome_) {
        welcome_ = new PanelWelcomeOverlay(panel_, [start = &start_] { start->startFromWelcome(); });
        welcome_->show();
    } else if (!start_.showsWelcome() && welcome_) {
        // Deleted later, so a refresh called from the overlay's own click can still return through
        // it.
        welcome_->deleteLater();
        welcome_ = nullptr;
    }
    if (start_.showsSignIn() && access_ && !signIn_) {
        auto* view = new PanelSignInView(
            *access_, "Not now", [start = &start_] { start->dismissSignIn(); }, &panel_);
        view->setGeometry(panel_.rect());
        signIn_ = view;
        signInFade_ = &OwnedFade::of(*view, AppMotion::overlay());
        view->raise();
        signInFade_->setShown(true, true);
    } else if (!start_.showsSignIn() && signIn_) {
        OwnedFade::fadeOutAndDelete(*signIn_, AppMotion::overlay());
        // Cleared while the old view still fades, so a new request meanwhile builds a fresh one.
        signIn_ = nullptr;
        signInFade_ = nullptr;
    }
}

} // namespace kadro
