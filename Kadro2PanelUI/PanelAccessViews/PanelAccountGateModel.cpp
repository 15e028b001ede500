#include "Kadro2PanelUI/PanelAccessViews/PanelAccountGateModel.h"

namespace kadro {

PanelAccountGateModel::PanelAccountGateModel(PanelAccess& access, std::function<void()> onBackToStart)
    : access_(access), onBackToStart_(std::move(onBackToStart)) {}

void PanelAccountGateModel::leaveRequested() {
    if (access_.isAskingForAccount()) isConfirmingLeave_.set(true);
}

std::vector<KadroDialogButton> PanelAccountGateModel::dialogButtons() {
    using Role = KadroDialogButton::Role;
    const QString back = access_.hadAccount() ? "Back to Sign In" : "Back to Sign Up";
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
