#pragma once
// The state of one open panel's root view and its routing: which content shows (update notice,
// connection, Accessibility gate, screen, workspace placeholders), and the hand-offs that a route or the
// run's presentation changing starts (workflow sheet, processing screen, arrangement, analysis), and
// starting new. Each screen's state and operations are a part of their own (start-up, analysis, import
// run, workspace), whose changes the model re-publishes as its own. The root view's widgets draw it and
// call it; nothing here knows a widget. Main thread only; make it with make() (its tasks hold it weakly).
#include "Kadro2PanelUI/Navigation/AppNavigator.h"
#include "Kadro2PanelUI/Views/Root/ExtractedAudioHold.h"
#include "Kadro2PanelUI/Views/Root/PanelAnalysisModel.h"
#include "Kadro2PanelUI/Views/Root/PanelContentServices.h"
#include "Kadro2PanelUI/Views/Root/PanelImportRunModel.h"
#include "Kadro2PanelUI/Views/Root/PanelModelPart.h"
#include "Kadro2PanelUI/Views/Root/PanelStartModel.h"
#include "Kadro2PanelUI/Views/Root/PanelWorkspaceModel.h"

#include "KadroShared/Core/Async/CancelSource.h"
#include "KadroShared/Core/Async/TaskGroup.h"

#include <asio/awaitable.hpp>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace kadro {

class PanelContentModel final : public PanelModelPart,
                                public std::enable_shared_from_this<PanelContentModel> {
public:
    using Services = PanelContentServices;
    using LeaveItems = PanelWorkspaceModel::LeaveItems;

    enum class Content {
        updateRequired,     // a mandatory update takes the area
        connecting,         // no answer from the daemon yet
        connectionFailed,   // no answer, and the client holds an error text
        accessibilityGate,  // the daemon lacks Accessibility permission
        screen,             // the start or the processing screen
        workingInWorkspace, // the workflow sheet shows the screen
        workspaceReady,     // a workflow route with the sheet closed
    };

    static std::shared_ptr<PanelContentModel> make(Services services);
    ~PanelContentModel() override;
    PanelContentModel(const PanelContentModel&) = delete;
    PanelContentModel& operator=(const PanelContentModel&) = delete;

    const Services& services() const { return services_; }
    const AppRoute& route() const { return services_.navigator->route(); }
    Content content() const;

    PanelStartModel& start() const { return *start_; }
    PanelAnalysisModel& analysis() const { return *analysis_; }
    PanelImportRunModel& run() const { return *run_; }
    PanelWorkspaceModel& workspace() const { return *workspace_; }

    const std::optional<AppRoute>& routeBeforeProcessing() const { return routeBeforeProcessing_; }
    void startNew();
    // Cancels the model's tasks and waits for their end. Tasks not joined are cancelled when the model
    // goes, and touch nothing of it afterwards.
    asio::awaitable<void> stopTasks();
    // A route or presentation change whose hand-offs have not run yet (they run in the next turn).
    bool hasPendingHandOffs() const { return handlersScheduled_; }
    // The folders of extracted audio the panel may still play.
    const std::set<std::filesystem::path>& heldAudio() const { return audio_.held(); }

private:
    explicit PanelContentModel(Services services);
    void follow();
    void scheduleHandlers();
    void runHandlers();
    void routeChanged(const AppRoute& route);
    void importRunPresentedChanged(bool presented);
    // The last job started from the analysis held has its outcome.
    bool analysisJobEnded() const;
    static asio::awaitable<void> openArrangement(std::shared_ptr<MultiAAFArrangeModel> arrangement,
                                                 std::vector<std::filesystem::path> files);

    Services services_;
    ExtractedAudioHold audio_;
    std::weak_ptr<PanelContentModel> self_;
    std::vector<std::pair<ObservableObject*, ObservableObject::Token>> tokens_;
    bool handlersScheduled_ = false;
    AppRoute seenRoute_ = AppRoute::start();
    bool seenPresented_ = false;
    std::optional<AppRoute> routeBeforeProcessing_;
    // The model's tasks, and whether it still lives (cancelled first when it goes).
    TaskGroup tasks_;
    CancelSource lifetime_;
    std::unique_ptr<PanelAnalysisModel> analysis_;
    std::unique_ptr<PanelImportRunModel> run_;
    std::shared_ptr<PanelWorkspaceModel> workspace_;
    std::unique_ptr<PanelStartModel> start_;
};

} // namespace kadro
