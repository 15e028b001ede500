/*
 * Raises the leave confirmation and supplies its buttons. The card's button and the leave notice
 * both end in askToLeave, the notice only while an account request is open.
 */
#include "Kadro2PanelUI/PanelAccessViews/PanelAccountGateModel.h"

namespace kadro {

PanelAccountGateModel::PanelAccountGateModel(PanelAccess& access, std::function<void()> onBackToStart)
    : access_(access), onBackToStart_(std::move(onBackToStart)) {}

void PanelAccountGateModel::askToLeave() {
    // Runs to its end before the flag turns on.
    if (onPresenting_) onPresenting_();
    isConfirmingLeave_.set(true);
}

void PanelAccountGateModel::leaveRequested() {
    if (access_.isAskingForAccount()) askToLeave();
}

std::vector<KadroDialogButton> PanelAccountGateModel::dialogButtons() {
    using Role = KadroDialogButton::Role;
    // The card stays on the screen it shows: the button names that one (the code step belongs to sign-up).
    const auto shown = shownScreen_ ? shownScreen_() : std::nullopt;
    // With no card to ask, a computer that once had an account gets "Back to Sign In".
    const bool signIn = shown ? *shown == PanelSignInModel::Screen::signIn : access_.hadAccount();
    const QString back = signIn ? "Back to Sign In" : "Back to Sign Up";
    // The leave action captures this, so the model must outlive the returned buttons.
    return {
        {back, Role::cancel, true, [] {}},
        {leaveTitle, Role::destructive, false,
         [this] {
             access_.dismissAccountRequest();
             if (onBackToStart_) onBackToStart_();
         }},
    };
}

} // namespace kadro
