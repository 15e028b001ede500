#pragma once
// The workspace's part of the root model: whether the workflow sheet shows, the settings and onboarding
// sheets over the panel or inside it, the keys of the visualiser, and leaving the workflow with its
// confirmation. Main thread only.
#include "Kadro2PanelUI/Views/Root/PanelContentServices.h"
#include "Kadro2PanelUI/Views/Root/PanelModelPart.h"

#include <QUrl>

#include <functional>
#include <optional>
#include <string>

namespace kadro {

class PanelAnalysisModel;

class PanelWorkspaceModel final : public PanelModelPart {
public:
    struct LeaveItems {
        long long count = 0;
        std::string noun;
        bool operator==(const LeaveItems&) const = default;
    };

    // `startNew` is the root's: leaving starts new.
    PanelWorkspaceModel(const PanelContentServices& services, const PanelAnalysisModel& analysis,
                        std::function<void()> startNew);
    PanelWorkspaceModel(const PanelWorkspaceModel&) = delete;
    PanelWorkspaceModel& operator=(const PanelWorkspaceModel&) = delete;

    bool workflowPresented() const { return workflowPresented_; }
    bool settingsPresented() const { return settingsPresented_; }
    const std::optional<QUrl>& onboardingPage() const { return onboardingPage_; }
    bool isConfirmingLeave() const { return isConfirmingLeave_; }
    bool showsOnboardingOutside() const { return onboardingPage_ && !workflowPresented_; }
    bool showsOnboardingInside() const { return onboardingPage_ && workflowPresented_; }
    bool showsSettingsOutside() const { return settingsPresented_ && !workflowPresented_; }
    bool showsSettingsInside() const { return settingsPresented_ && workflowPresented_; }
    // The workflow sheet's binding: closing it by other means than a route change leaves the route.
    void setWorkflowPresented(bool presented);
    void openWorkspace();
    void setOnboardingPage(std::optional<QUrl> page);
    void closeOnboarding();
    void setSettingsPresented(bool presented);
    void setConfirmingLeave(bool confirming);
    bool keysEnabled() const;

    void requestLeave();
    bool workflowIsBusy() const;
    LeaveItems leaveItems() const;
    // The leave confirmation's action: halts playback, then starts new.
    void leave();

private:
    const PanelContentServices& services_;
    const PanelAnalysisModel& analysis_;
    std::function<void()> startNew_;
    std::optional<QUrl> onboardingPage_;
    bool workflowPresented_ = false;
    bool settingsPresented_ = false;
    bool isConfirmingLeave_ = false;
};

} // namespace kadro
