#pragma once
// The workspace's account gate: covering while an account request is open, and the leave confirmation
// asked for by the card's leave button or by the process-wide leave notice.
#include "Kadro2PanelUI/Components/Dialog/KadroDialogButton.h"
#include "Kadro2PanelUI/Components/Support/PresentationFlag.h"
#include "Kadro2PanelUI/PanelAccess/PanelAccess.h"
#include "Kadro2PanelUI/PanelAccessViews/PanelSignInModel.h"

#include <functional>
#include <vector>

namespace kadro {

class PanelAccountGateModel {
public:
    static constexpr const char* leaveTitle = "Back to Start";
    static constexpr const char* dialogTitle = "Leave this workflow?";
    static constexpr const char* dialogMessage = "What you've done in this workflow will be lost.";

    PanelAccountGateModel(PanelAccess& access, std::function<void()> onBackToStart);

    PanelAccess& access() const { return access_; }
    bool isCovering() const { return access_.isAskingForAccount(); }
    PresentationFlag& isConfirmingLeave() { return isConfirmingLeave_; }

    // The card's leave button.
    void askToLeave();
    // The leave notice: answered only while an account request is open.
    void leaveRequested();
    // The confirmation's two answers: back to the form the card shows, or drop the request and go to
    // the start.
    std::vector<KadroDialogButton> dialogButtons();

    // The screen the card shows, when there is a card; `onPresenting` runs before the confirmation comes up.
    void setShownScreen(std::function<std::optional<PanelSignInModel::Screen>()> shownScreen) {
        shownScreen_ = std::move(shownScreen);
    }
    void setOnPresenting(std::function<void()> onPresenting) { onPresenting_ = std::move(onPresenting); }

private:
    PanelAccess& access_;
    std::function<void()> onBackToStart_;
    std::function<std::optional<PanelSignInModel::Screen>()> shownScreen_;
    std::function<void()> onPresenting_;
    PresentationFlag isConfirmingLeave_;
};

} // namespace kadro
