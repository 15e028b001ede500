/*
 * Turns the workspace's user actions into published flags that the workflow sheet and its dialogs
 * are drawn from. A leave request passes two checks, the account prompt and running work, before
 * the confirmation flag is set, and the confirmed leave then stops playback and starts over. Busy
 * state and item counts are read from the services when asked for and are not stored here.
 */
#include "Kadro2PanelUI/Views/Root/PanelWorkspaceModel.h"

#include "Kadro2PanelUI/PanelAccess/PanelAccess.h"
#include "Kadro2PanelUI/PanelAccessViews/PanelAccountGateLeave.h"
#include "Kadro2PanelUI/Views/Import/ImportRun.h"
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFArrangeModel.h"
#include "Kadro2PanelUI/Views/Root/PanelAnalysisModel.h"
#include "Kadro2PanelUI/Views/Settings/SettingsPresentation.h"

namespace kadro {

namespace {

using Kind = AppRoute::Kind;

} // namespace

PanelWorkspaceModel::PanelWorkspaceModel(const PanelContentServices& services,
                                         const PanelAnalysisModel& analysis, std::function<void()> startNew)
    : services_(services), analysis_(analysis), startNew_(std::move(startNew)) {}

void PanelWorkspaceModel::setWorkflowPresented(bool presented) {
    publish(workflowPresented_, presented);
}

void PanelWorkspaceModel::openWorkspace() {
    publish(workflowPresented_, true);
}

void PanelWorkspaceModel::setOnboardingPage(std::optional<QUrl> page) {
    publish(onboardingPage_, std::move(page));
}

void PanelWorkspaceModel::closeOnboarding() {
    publish(onboardingPage_, std::optional<QUrl>());
}

void PanelWorkspaceModel::setSettingsPresented(bool presented) {
    publish(settingsPresented_, presented);
}

void PanelWorkspaceModel::setConfirmingLeave(bool confirming) {
    publish(isConfirmingLeave_, confirming);
}

// The visualiser's keys work only on its own route with nothing over it. Settings can be shown in
// two ways, a window tracked by its presentation service and a sheet tracked by this model, so
// both are checked.
bool PanelWorkspaceModel::keysEnabled() const {
    const bool settingsWindow =
        services_.settingsPresentation && services_.settingsPresentation->isPresented();
    return services_.navigator->route().kind() == Kind::visualizer && !services_.importRun->isPresented() &&
           !settingsWindow && !settingsPresented_;
}

void PanelWorkspaceModel::requestLeave() {
    // The account prompt comes before the busy check, as a run waiting for sign-in that counts as
    // running would otherwise swallow the request. The gate is told to leave and no confirmation
    // is asked.
    if (services_.access && services_.access->isAskingForAccount()) {
        PanelAccountGateLeave::post();
        return;
    }
    // While work runs the request is dropped and not remembered, so the user has to ask again
    // afterwards.
    if (workflowIsBusy()) return;
    setConfirmingLeave(true);
}

bool PanelWorkspaceModel::workflowIsBusy() const {
    if (const auto& analysis = analysis_.analysis(); analysis && analysis->isRunning()) return true;
    if (services_.arrangement && services_.arrangement->readingStatus()) return true;
    return services_.importRun->isRunning();
}

PanelWorkspaceModel::LeaveItems PanelWorkspaceModel::leaveItems() const {
    // The arranging route counts the entries of its arrangement. Any other route counts the
    // project's tracks, or 0 when no project is loaded.
    if (services_.navigator->route().kind() == Kind::arrangingMultiAAF && services_.arrangement)
        return {static_cast<long long>(services_.arrangement->arrangement().entries.size()), "AAF"};
    const auto& project = services_.projectManager->project();
    return {project ? static_cast<long long>(project->tracks.size()) : 0, "Track"};
}

void PanelWorkspaceModel::leave() {
    services_.haltTransport();
    startNew_();
}

} // namespace kadro
