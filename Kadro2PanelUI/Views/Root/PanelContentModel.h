#pragma once
// The state and operations of one open panel's root view: which content shows (update notice,
// connection, Accessibility gate, screen, workspace placeholders), which sheet is open, the one held
// analysis, the job waiting for confirmation, and the hand-offs that navigation starts (workflow sheet,
// processing screen, arrangement, analysis). The root view's widgets draw it and call it; nothing here
// knows a widget. Main thread only; make it with make() (its tasks hold it weakly).
#include "Kadro2PanelUI/Core/Pipeline/ImportJobBuilder.h"
#include "Kadro2PanelUI/Core/ProTools/ProToolsSessionObserving.h"
#include "Kadro2PanelUI/Core/Services/Project/ProjectManaging.h"
#include "Kadro2PanelUI/Core/Services/Splitter/RunConfirmation.h"
#include "Kadro2PanelUI/Navigation/AppNavigator.h"
#include "Kadro2PanelUI/Views/Analysis/SessionAnalysis.h"
#include "Kadro2PanelUI/Views/Root/ExtractedAudioHold.h"
#include "Kadro2PanelUI/Views/SessionData/SessionDataViewModel.h"

#include "KadroShared/Core/Async/CancelSource.h"
#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Async/TaskGroup.h"
#include "KadroShared/Core/Async/TaskHandle.h"
#include "KadroShared/Core/Managers/ObservableObject.h"
#include "KadroShared/Core/Managers/RecentAAFsManaging.h"
#include "KadroShared/Models/Jobs/ImportJob.h"

#include <QUrl>

#include <asio/awaitable.hpp>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kadro {

class AAFReportRendering;
class ImportRun;
class KadroPanelClient;
class MultiAAFArrangeModel;
class PanelAccess;
class PanelUpdateStore;
class SettingsPresentation;
struct MultiAAFArrangePlan;

class PanelContentModel final : public ObservableObject, public std::enable_shared_from_this<PanelContentModel> {
public:
    // What the model works with; the root view fills it from the composition root.
    struct Services {
        std::shared_ptr<KadroPanelClient> client;
        std::shared_ptr<AppNavigator> navigator;
        std::shared_ptr<ImportRun> importRun;
        std::shared_ptr<SessionDataViewModel> sessionData;
        std::shared_ptr<MultiAAFArrangeModel> arrangement;
        std::shared_ptr<ProjectManaging> projectManager;
        std::shared_ptr<ProToolsSessionObserving> sessions;
        std::shared_ptr<SettingsPresentation> settingsPresentation;
        std::shared_ptr<RecentAAFsManaging> recentAAFs;
        PanelAccess* access = nullptr;      // the process's account state
        PanelUpdateStore* updates = nullptr; // the process's update store; none: no update is offered
        // The analysis's reader, classifier, session loader, converter and clock (the model's unless
        // given); the model fills the rest.
        SessionAnalysis::Services analysis;
        std::function<ImportSettings()> importSettings;
        std::function<std::optional<std::string>()> templatePath = [] { return std::optional<std::string>(); };
        std::function<std::vector<std::string>()> templateTrackNames = [] { return std::vector<std::string>(); };
        std::function<void()> haltTransport = [] {};
        std::function<void()> clearAudioCache = [] {};
        // Tells the daemon the panel no longer plays the audio extracted into these folders.
        ExtractedAudioHold::Release releaseAudio = [](std::vector<std::filesystem::path>) {};
        // What switching between the original and the edited project clears in the timeline.
        std::function<void()> clearTimelineSelection = [] {};
        // Opens an address in the user's browser (the desktop's, unless a test says otherwise).
        std::function<bool(const QUrl&)> openURL;
        // The analysis dialog's PDF report; none: no report button.
        std::shared_ptr<const AAFReportRendering> reportRenderer;
        std::shared_ptr<Clock> clock;
    };

    enum class Content {
        updateRequired,     // a mandatory update takes the area
        connecting,         // no answer from the daemon yet
        connectionFailed,   // no answer, and the client holds an error text
        accessibilityGate,  // the daemon lacks Accessibility permission
        screen,             // the start or the processing screen
        workingInWorkspace, // the workflow sheet shows the screen
        workspaceReady,     // a workflow route with the sheet closed
    };

    struct LeaveItems {
        long long count = 0;
        std::string noun;
        bool operator==(const LeaveItems&) const = default;
    };

    static constexpr Duration trustPollInterval = std::chrono::milliseconds(250); // PanelTrustPolling's
    static constexpr Duration onboardingReplayDelay = std::chrono::milliseconds(350);
    static constexpr const char* noSessionRefusal = "Open a session in Pro Tools before importing.";
    static constexpr const char* organizeLine = "Tracks in the session are renamed, recoloured and moved.";

    static std::shared_ptr<PanelContentModel> make(Services services);
    ~PanelContentModel() override;
    PanelContentModel(const PanelContentModel&) = delete;
    PanelContentModel& operator=(const PanelContentModel&) = delete;

    const Services& services() const { return services_; }
    const AppRoute& route() const { return services_.navigator->route(); }

    // ---- content, overlays and start-up
    Content content() const;
    // Asks for trust now and 0.25 s after every answer until it is granted; ends when cancelled.
    asio::awaitable<void> pollTrust();
    // The connection view's "Retry", and the host application becoming active.
    void retryConnection();
    void applicationBecameActive();
    // The trust polling and the account refresh, started as the model's tasks (the root view, while it
    // shows).
    TaskHandle startTrustPolling();
    void startAccountRefresh();
    // Cancels the model's tasks and waits for their end. Tasks not joined are cancelled when the model
    // goes, and touch nothing of it afterwards.
    asio::awaitable<void> stopTasks();
    bool showsWelcome() const;
    // The welcome's start: marks it seen, then fetches the onboarding page to show.
    void startFromWelcome();
    bool canPresentPopup() const;
    bool showsSignIn() const;
    void dismissSignIn();
    void openWorkspace();

    // ---- sheets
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
    void closeOnboarding();
    void setSettingsPresented(bool presented);
    void setConfirmingLeave(bool confirming);
    std::optional<std::string> refusal() const;
    void clearRefusal();

    // ---- toolbar
    // The update item and the bell show once the welcome is passed and no onboarding page is up.
    bool showsToolbarExtras() const;
    // Opens the settings once the daemon reported trust; before that nothing happens.
    void openSettings();
    void replayOnboarding();
    // Opens an update's download page; an address that is not https is refused with one log line.
    bool openDownload(const QUrl& address) const;

    // ---- leaving
    void requestLeave();
    bool workflowIsBusy() const;
    LeaveItems leaveItems() const;
    // The leave confirmation's action: halts playback, then starts new.
    void leave();
    void startNew();

    // ---- drops on the panel window
    bool acceptsDrop() const;
    // True when the drop is taken; its AAFs go the start screen's road.
    bool drop(const std::vector<std::filesystem::path>& files);
    void importAAFs(const std::vector<std::filesystem::path>& files) const;

    // ---- analysis and screens' hand-offs
    const std::shared_ptr<SessionAnalysis>& analysis() const { return analysis_; }
    const std::optional<AppRoute>& routeBeforeProcessing() const { return routeBeforeProcessing_; }
    bool settingsAreFromAAF() const;
    bool showsAnalysisDialog() const;
    void continueFromAnalysis();
    void stopAnalysis();
    void arrangementFinished(const MultiAAFArrangePlan& spec);
    void goToVisualizer();
    void leaveProcessing();
    void splitterShown();
    bool keysEnabled() const;
    void toggleOriginal();
    void showSource();
    bool offersPreviousFromVisualizer() const;
    void previousFromVisualizer();
    void nextFromVisualizer();

    // ---- the run
    std::string sessionDataActionTitle() const;
    bool canRun() const;
    // An AAF import whose project holds no audio clip: the run is refused before it is offered.
    bool holdsNothingToImport() const;
    ImportJobBuilder::Request importRequest() const;
    void confirmImport();
    const std::optional<RunConfirmation>& runConfirmation() const { return runConfirmation_; }
    const std::optional<ImportJob>& confirmedJob() const { return confirmedJob_; }
    void confirmRun();
    void cancelRun();

    static std::string refusalText(ImportJobBuilder::Refusal refusal);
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
    void ensureAnalysis(const AnalysisSource& source);
    void holdAnalysis(std::shared_ptr<SessionAnalysis> analysis);
    bool holdsProToolsAnalysis() const;
    // The last job started from the analysis held has its outcome.
    bool analysisJobEnded() const;
    bool holdsMultiAAFAnalysis() const;
    void startImport(const ImportJob& job);
    void refreshTrustLater();
    template <class T> void publish(T& member, T value);
    // Main-thread tasks; each holds the model weakly across its waits.
    static asio::awaitable<void> showOnboarding(std::weak_ptr<PanelContentModel> weak, bool afterDelay);
    static asio::awaitable<void> openArrangement(std::shared_ptr<MultiAAFArrangeModel> arrangement,
                                                 std::vector<std::filesystem::path> files);
    static asio::awaitable<void> refreshAccountOf(PanelAccess* access, CancelToken alive);

    Services services_;
    std::weak_ptr<PanelContentModel> self_;
    std::vector<std::pair<ObservableObject*, ObservableObject::Token>> tokens_;
    bool handlersScheduled_ = false;
    AppRoute seenRoute_ = AppRoute::start();
    bool seenPresented_ = false;

    std::optional<ImportJob> confirmedJob_;
    std::optional<QUrl> onboardingPage_;
    std::optional<AppRoute> routeBeforeProcessing_;
    std::optional<RunConfirmation> runConfirmation_;
    std::shared_ptr<SessionAnalysis> analysis_;
    ExtractedAudioHold audio_;
    std::optional<Uuid> analysisJob_; // the last job started from the analysis held
    ObservableObject::Token analysisToken_ = 0;
    bool workflowPresented_ = false;
    bool settingsPresented_ = false;
    bool isConfirmingLeave_ = false;
    // The model's tasks, and whether it still lives (cancelled first when it goes).
    TaskGroup tasks_;
    CancelSource lifetime_;
};

} // namespace kadro
