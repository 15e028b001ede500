#include "Kadro2PanelUI/Views/Root/PanelContentModel.h"

#include "Kadro2PanelUI/Views/Analysis/AnalysisDialogModel.h"
#include "Kadro2PanelUI/Views/Root/PanelTrustPolling.h"

#include "Kadro2PanelUI/DaemonClient/KadroPanelClient.h"
#include "Kadro2PanelUI/PanelAccess/PanelAccess.h"
#include "Kadro2PanelUI/PanelAccessViews/PanelAccountGateLeave.h"
#include "Kadro2PanelUI/Platform/DesktopHandOff.h"
#include "Kadro2PanelUI/Updates/PanelUpdateStore.h"
#include "Kadro2PanelUI/Views/Import/ImportRun.h"
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFArrangeModel.h"
#include "Kadro2PanelUI/Views/Settings/SettingsPresentation.h"
#include "Kadro2PanelUI/Views/Start/StartViewModel.h"

#include "KadroShared/Core/Async/CancelToken.h"
#include "KadroShared/Core/Async/ContinuousClock.h"
#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Coding/Uuid.h"

#include <asio/post.hpp>
#include <asio/this_coro.hpp>

namespace kadro {

namespace {

using Kind = AppRoute::Kind;

bool isPanelRoute(const AppRoute& route) {
    return route.kind() == Kind::start || route.kind() == Kind::processing;
}

std::string withoutAll(std::string text, const std::string& part) {
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part))
        text.erase(at, part.size());
    return text;
}

// The check's critical findings, every AAF's: the confirmation names them again before the run.
std::string criticalLine(const SessionAnalysis& analysis) {
    std::vector<morvane::CheckEntry> items;
    if (const auto verdict = analysis.verdict()) items = verdict->failItems;
    if (const auto& pages = analysis.pages())
        for (const auto& page : *pages)
            if (page.check)
                for (auto& item : AAFCheckVerdict(*page.check).failItems) items.push_back(std::move(item));
    if (items.empty()) return {};
    std::string named;
    for (const auto& item : items)
        named += (named.empty() ? "" : "; ") + item.label +
                 (AnalysisDialogModel::showsIssueValue(item.value) ? ": " + item.value : "");
    return (items.size() == 1 ? std::string("The AAF check found a critical issue (")
                              : "The AAF check found " + std::to_string(items.size()) + " critical issues (") +
           named + ").";
}

} // namespace

std::shared_ptr<PanelContentModel> PanelContentModel::make(Services services) {
    std::shared_ptr<PanelContentModel> model(new PanelContentModel(std::move(services)));
    model->self_ = model;
    model->follow();
    return model;
}

PanelContentModel::PanelContentModel(Services services)
    : services_(std::move(services)), audio_(services_.releaseAudio), tasks_(MainExecutor::get()) {
    if (!services_.clock) services_.clock = ContinuousClock::shared();
    if (!services_.openURL) services_.openURL = [](const QUrl& address) { return DesktopHandOff::open(address); };
    if (!services_.importSettings) services_.importSettings = [] { return ImportSettings(); };
    seenRoute_ = services_.navigator->route();
    seenPresented_ = services_.importRun->isPresented();
}

PanelContentModel::~PanelContentModel() {
    // The panel closes: none of its audio is played any more.
    audio_.review({});
    lifetime_.cancel();
    tasks_.cancelAll();
    if (analysis_) analysis_->stopObserving(analysisToken_);
    for (const auto& [object, token] : tokens_)
        object->stopObserving(token);
}

// Every object the content depends on re-publishes as the model's change; the route and the run's
// presentation also run the hand-offs, once per turn, after the change has happened.
void PanelContentModel::follow() {
    const auto relay = [this](ObservableObject* object, bool handles) {
        if (!object) return;
        tokens_.emplace_back(object, object->observe([this, handles] {
            objectWillChange();
            if (handles) scheduleHandlers();
        }));
    };
    relay(services_.navigator.get(), true);
    relay(services_.importRun.get(), true);
    relay(services_.arrangement.get(), false);
    relay(services_.sessions.get(), false);
    relay(services_.access, false);
    relay(services_.updates, false);
    relay(services_.projectManager.get(), false);
    if (services_.client) {
        // The client has no token to give back: its observer holds the model weakly.
        services_.client->observeChanges([weak = self_] {
            if (auto model = weak.lock()) model->objectWillChange();
        });
    }
}

void PanelContentModel::scheduleHandlers() {
    if (handlersScheduled_) return;
    handlersScheduled_ = true;
    asio::post(MainExecutor::get(), [weak = self_] {
        if (auto model = weak.lock()) model->runHandlers();
    });
}

// In the order the root view attaches them: the workflow sheet, then the processing screen, then the
// route's own work.
void PanelContentModel::runHandlers() {
    handlersScheduled_ = false;
    const AppRoute route = services_.navigator->route();
    const bool routeChangedNow = !(route == seenRoute_);
    seenRoute_ = route;
    if (routeChangedNow) publish(workflowPresented_, !isPanelRoute(route));
    const bool presented = services_.importRun->isPresented();
    if (presented != seenPresented_) {
        seenPresented_ = presented;
        importRunPresentedChanged(presented);
    }
    if (routeChangedNow) routeChanged(route);
    audio_.review(ExtractedAudioHold::needed(analysis_.get(), analysisJobEnded()));
}

bool PanelContentModel::analysisJobEnded() const {
    const auto& run = *services_.importRun;
    return analysisJob_ && run.job() && run.job()->id == *analysisJob_ && run.outcome();
}

template <class T> void PanelContentModel::publish(T& member, T value) {
    if (member == value) return;
    objectWillChange();
    member = std::move(value);
}

// ---- content, overlays and start-up

PanelContentModel::Content PanelContentModel::content() const {
    if (services_.updates && services_.updates->available() && services_.updates->available()->isMandatory)
        return Content::updateRequired;
    const auto trusted = services_.client->trusted();
    if (!trusted) return services_.client->error() ? Content::connectionFailed : Content::connecting;
    if (!*trusted) return Content::accessibilityGate;
    if (isPanelRoute(route())) return Content::screen;
    return workflowPresented_ ? Content::workingInWorkspace : Content::workspaceReady;
}

asio::awaitable<void> PanelContentModel::pollTrust() {
    return PanelTrustPolling::poll(services_.client, services_.clock);
}

void PanelContentModel::refreshTrustLater() {
    tasks_.spawn(PanelTrustPolling::askOnce(services_.client), "panel trust refresh");
}

void PanelContentModel::retryConnection() {
    refreshTrustLater();
}

void PanelContentModel::applicationBecameActive() {
    refreshTrustLater();
}

TaskHandle PanelContentModel::startTrustPolling() {
    return tasks_.spawn(pollTrust(), "trust polling");
}

void PanelContentModel::startAccountRefresh() {
    tasks_.spawn(refreshAccountOf(services_.access, lifetime_.token()), "account refresh");
}

// Started later than asked: a model gone meanwhile asks nothing.
asio::awaitable<void> PanelContentModel::refreshAccountOf(PanelAccess* access, CancelToken alive) {
    if (!access || alive.isCancelled()) co_return;
    auto refresh = access->refresh();
    co_await std::move(refresh);
}

asio::awaitable<void> PanelContentModel::stopTasks() {
    tasks_.cancelAll();
    auto joining = tasks_.join();
    co_await std::move(joining);
}

bool PanelContentModel::showsWelcome() const {
    return services_.access && !services_.access->welcomeSeen() && services_.client->trusted() == true &&
           route().kind() == Kind::start;
}

void PanelContentModel::startFromWelcome() {
    if (!services_.access) return;
    services_.access->markWelcomeSeen();
    tasks_.spawn(showOnboarding(self_, false), "onboarding page");
}

// The onboarding page's address from the account service; after the settings closed, a moment later.
asio::awaitable<void> PanelContentModel::showOnboarding(std::weak_ptr<PanelContentModel> weak, bool afterDelay) {
    auto model = weak.lock();
    if (!model || !model->services_.access) co_return;
    PanelAccess* access = model->services_.access;
    const auto clock = model->services_.clock;
    model.reset();
    auto asking = access->onboardingPage();
    const std::optional<QUrl> page = co_await std::move(asking);
    if (afterDelay) {
        auto pause = clock->sleep(onboardingReplayDelay);
        co_await std::move(pause);
    }
    if (auto again = weak.lock()) again->publish(again->onboardingPage_, page);
}

bool PanelContentModel::canPresentPopup() const {
    return services_.access && services_.access->welcomeSeen() && !onboardingPage_;
}

bool PanelContentModel::showsSignIn() const {
    return services_.access && services_.access->isAskingForAccount() && !workflowPresented_;
}

void PanelContentModel::dismissSignIn() {
    if (services_.access) services_.access->dismissAccountRequest();
}

void PanelContentModel::openWorkspace() {
    publish(workflowPresented_, true);
}

// ---- sheets

void PanelContentModel::setWorkflowPresented(bool presented) {
    publish(workflowPresented_, presented);
}

void PanelContentModel::closeOnboarding() {
    publish(onboardingPage_, std::optional<QUrl>());
}

void PanelContentModel::setSettingsPresented(bool presented) {
    publish(settingsPresented_, presented);
}

void PanelContentModel::setConfirmingLeave(bool confirming) {
    publish(isConfirmingLeave_, confirming);
}

std::optional<std::string> PanelContentModel::refusal() const {
    return services_.importRun->refusal();
}

void PanelContentModel::clearRefusal() {
    services_.importRun->setRefusal(std::nullopt);
}

// ---- toolbar

bool PanelContentModel::showsToolbarExtras() const {
    return services_.access && services_.access->welcomeSeen() && !onboardingPage_;
}

void PanelContentModel::openSettings() {
    if (services_.client->trusted() == true) setSettingsPresented(true);
}

void PanelContentModel::replayOnboarding() {
    setSettingsPresented(false);
    tasks_.spawn(showOnboarding(self_, true), "onboarding replay");
}

bool PanelContentModel::openDownload(const QUrl& address) const {
    if (address.scheme() != "https") {
        Log::general().notice("[Updates] Not opening a download address that is not https: " +
                              address.toDisplayString().toStdString());
        return false;
    }
    return services_.openURL(address);
}

// ---- leaving

void PanelContentModel::requestLeave() {
    if (services_.access && services_.access->isAskingForAccount()) {
        PanelAccountGateLeave::post();
        return;
    }
    if (workflowIsBusy()) return;
    setConfirmingLeave(true);
}

bool PanelContentModel::workflowIsBusy() const {
    if (analysis_ && analysis_->isRunning()) return true;
    if (services_.arrangement && services_.arrangement->readingStatus()) return true;
    return services_.importRun->isRunning();
}

PanelContentModel::LeaveItems PanelContentModel::leaveItems() const {
    if (route().kind() == Kind::arrangingMultiAAF && services_.arrangement)
        return {static_cast<long long>(services_.arrangement->arrangement().entries.size()), "AAF"};
    const auto& project = services_.projectManager->project();
    return {project ? static_cast<long long>(project->tracks.size()) : 0, "Track"};
}

void PanelContentModel::leave() {
    services_.haltTransport();
    startNew();
}

void PanelContentModel::startNew() {
    services_.importRun->dismissForStartNew();
    publish(confirmedJob_, std::optional<ImportJob>());
    if (services_.sessionData) services_.sessionData->reset();
    if (services_.arrangement) services_.arrangement->reset();
    if (analysis_) {
        analysis_->cancel();
        holdAnalysis(nullptr);
    }
    services_.projectManager->close();
    services_.clearAudioCache();
    services_.navigator->go(AppRoute::start());
}

// ---- drops

bool PanelContentModel::acceptsDrop() const {
    return services_.client->trusted() == true && route().kind() == Kind::start;
}

bool PanelContentModel::drop(const std::vector<std::filesystem::path>& files) {
    if (!acceptsDrop()) return false;
    importAAFs(files);
    return true;
}

void PanelContentModel::importAAFs(const std::vector<std::filesystem::path>& files) const {
    StartViewModel(StartViewModel::navigating(services_.navigator)).importAAFs(files);
}

// ---- route hand-offs

void PanelContentModel::importRunPresentedChanged(bool presented) {
    const AppRoute current = route();
    if (presented) {
        if (current.kind() == Kind::processing) return;
        publish(routeBeforeProcessing_, std::optional<AppRoute>(current));
        services_.navigator->go(AppRoute::processing());
        return;
    }
    if (current.kind() != Kind::processing) return;
    services_.navigator->go(routeBeforeProcessing_.value_or(AppRoute::sessionData()));
}

void PanelContentModel::routeChanged(const AppRoute& route) {
    if (services_.settingsPresentation) services_.settingsPresentation->setFromAAF(settingsAreFromAAF());
    if (route.kind() == Kind::arrangingMultiAAF && services_.arrangement)
        tasks_.spawn(openArrangement(services_.arrangement, route.files()), "arrangement open");
    else if (route.kind() == Kind::analyzing && route.source())
        ensureAnalysis(*route.source());
}

asio::awaitable<void> PanelContentModel::openArrangement(std::shared_ptr<MultiAAFArrangeModel> arrangement,
                                                         std::vector<std::filesystem::path> files) {
    auto opening = arrangement->open(std::move(files));
    co_await std::move(opening);
}

bool PanelContentModel::settingsAreFromAAF() const {
    std::optional<bool> fromAAF;
    if (analysis_) fromAAF = analysis_->isFromAAF();
    return route().settingsAreFromAAF(fromAAF);
}

void PanelContentModel::ensureAnalysis(const AnalysisSource& source) {
    if (analysis_ && analysis_->source() == source) return;
    if (analysis_) analysis_->cancel();
    services_.clearAudioCache();
    services_.haltTransport();
    SessionAnalysis::Services made = services_.analysis;
    made.projectManager = services_.projectManager;
    made.settings = services_.importSettings;
    if (!made.clock) made.clock = services_.clock;
    made.swapDelay = std::chrono::seconds(1);
    made.stopPlayback = services_.haltTransport;
    made.onAAFClassified = [recents = std::weak_ptr<RecentAAFsManaging>(services_.recentAAFs)](
                               const std::filesystem::path& url, std::int64_t trackCount) {
        if (auto store = recents.lock()) store->record(url, trackCount);
    };
    holdAnalysis(std::make_shared<SessionAnalysis>(source, std::move(made)));
    analysis_->start();
}

void PanelContentModel::holdAnalysis(std::shared_ptr<SessionAnalysis> analysis) {
    objectWillChange();
    if (analysis_) analysis_->stopObserving(analysisToken_);
    analysis_ = std::move(analysis);
    analysisJob_.reset();
    // The analysis's audio is looked at again once it changes (a turn later, after the change).
    if (analysis_) analysisToken_ = analysis_->observe([this] {
        objectWillChange();
        scheduleHandlers();
    });
}

bool PanelContentModel::holdsProToolsAnalysis() const {
    return analysis_ && analysis_->source().isProToolsSession();
}

bool PanelContentModel::holdsNothingToImport() const {
    if (!analysis_ || holdsProToolsAnalysis()) return false;
    const auto& project = services_.projectManager->project();
    return analysis_->holdsNothingToImport() || (project && !project->holdsAudioClips());
}

bool PanelContentModel::holdsMultiAAFAnalysis() const {
    return analysis_ && std::holds_alternative<MultiAAFArrangePlan>(analysis_->source().value);
}

bool PanelContentModel::showsAnalysisDialog() const {
    return route().kind() == Kind::analyzing && analysis_;
}

void PanelContentModel::continueFromAnalysis() {
    if (analysis_ && analysis_->isFailed()) {
        startNew();
        return;
    }
    services_.navigator->go(AppRoute::visualizer());
}

void PanelContentModel::stopAnalysis() {
    Log::general().info("[Analysis] Stopped by the user");
    startNew();
}

void PanelContentModel::arrangementFinished(const MultiAAFArrangePlan& spec) {
    services_.navigator->go(AppRoute::analyzing(AnalysisSource::multiAAF(spec)));
}

void PanelContentModel::goToVisualizer() {
    services_.navigator->go(AppRoute::visualizer());
}

void PanelContentModel::leaveProcessing() {
    services_.importRun->setPresented(false);
}

void PanelContentModel::splitterShown() {
    services_.navigator->go(AppRoute::sessionData());
}

bool PanelContentModel::keysEnabled() const {
    const bool settingsWindow = services_.settingsPresentation && services_.settingsPresentation->isPresented();
    return route().kind() == Kind::visualizer && !services_.importRun->isPresented() && !settingsWindow &&
           !settingsPresented_;
}

void PanelContentModel::toggleOriginal() {
    auto& projects = *services_.projectManager;
    if (!projects.canShowOriginal()) return;
    projects.setShowingOriginal(!projects.isShowingOriginal());
    services_.clearTimelineSelection();
}

void PanelContentModel::showSource() {
    if (analysis_) services_.navigator->go(AppRoute::analyzing(analysis_->source()));
}

bool PanelContentModel::offersPreviousFromVisualizer() const {
    return holdsMultiAAFAnalysis();
}

void PanelContentModel::previousFromVisualizer() {
    if (!offersPreviousFromVisualizer()) return;
    services_.haltTransport();
    services_.navigator->go(AppRoute::arrangingMultiAAF({}));
}

void PanelContentModel::nextFromVisualizer() {
    services_.projectManager->setShowingOriginal(false);
    if (services_.sessionData) {
        const auto mode =
            holdsProToolsAnalysis() ? SessionDataViewModel::Mode::zedizove : SessionDataViewModel::Mode::importAAF;
        services_.sessionData->enterFromVisualizer(mode, holdsMultiAAFAnalysis());
    }
    services_.navigator->go(AppRoute::sessionData());
}

// ---- the run

std::string PanelContentModel::sessionDataActionTitle() const {
    return holdsProToolsAnalysis() ? "Zedizove" : "Import";
}

bool PanelContentModel::canRun() const {
    return services_.sessions->currentSession().has_value() && analysis_ &&
           analysis_->phase().kind == SessionAnalysis::Phase::Kind::finished && !holdsNothingToImport();
}

ImportJobBuilder::Request PanelContentModel::importRequest() const {
    ImportJobBuilder::Request request;
    if (analysis_) {
        const auto& source = analysis_->source().value;
        request.kind = std::holds_alternative<MultiAAFArrangePlan>(source) ? ImportJob::Kind::multiAAF
                       : std::holds_alternative<ZedizoveSource>(source)    ? ImportJob::Kind::zedizove
                                                                           : ImportJob::Kind::singleAAF;
        request.aafPaths = analysis_->aafPaths();
        request.isAnalysisFinished = analysis_->phase().kind == SessionAnalysis::Phase::Kind::finished;
        request.multiAAFManifest = analysis_->multiAAFManifest();
    }
    request.original = services_.projectManager->originalProject();
    request.edited = services_.projectManager->project();
    request.importSettings = services_.importSettings();
    request.openSession = services_.sessions->currentSession();
    request.templatePath = services_.templatePath();
    if (services_.sessionData) {
        request.sessionData = services_.sessionData->sessionData();
        request.importsTemplateTracks = services_.sessionData->importsTemplateTracks();
        request.trackRoutings = services_.sessionData->trackRoutings();
    }
    request.templateTrackNames = services_.templateTrackNames();
    request.requiresOpenSession = true;
    return request;
}

std::string PanelContentModel::refusalText(ImportJobBuilder::Refusal refusal) {
    switch (refusal) {
    case ImportJobBuilder::Refusal::noProject: return "There is no project to import.";
    case ImportJobBuilder::Refusal::analysisRunning: return "Wait for the analysis to finish.";
    case ImportJobBuilder::Refusal::noAAF: return "The AAF of this project is no longer known. Open it again.";
    case ImportJobBuilder::Refusal::noProToolsSession: return "No session is open in Pro Tools";
    }
    return "The import cannot start.";
}

void PanelContentModel::confirmImport() {
    const auto session = services_.sessions->currentSession();
    auto& run = *services_.importRun;
    if (!session) {
        run.setRefusal(noSessionRefusal);
        return;
    }
    if (run.canStop()) {
        run.setPresented(true);
        return;
    }
    if (holdsNothingToImport()) {
        run.setRefusal(Project::nothingToImportText);
        return;
    }
    const auto result = ImportJobBuilder::job(importRequest());
    if (const auto* refused = std::get_if<ImportJobBuilder::Refusal>(&result)) {
        run.setRefusal(refusalText(*refused));
        return;
    }
    publish(confirmedJob_, std::optional<ImportJob>(std::get<ImportJob>(result)));

    long long tracks = 0;
    if (const auto& project = services_.projectManager->project())
        for (const auto& track : project->tracks)
            if (track.mediaType == MediaType::audio) ++tracks;
    const bool organize = holdsProToolsAnalysis();
    SplitOutput output;
    output.id = Uuid::random();
    output.filename = session->name;
    output.target = SplitOutput::Target::currentSession;
    output.importsTemplateTracks = services_.sessionData && services_.sessionData->importsTemplateTracks();

    std::string message = RunConfirmation::destination({output}, session->name);
    if (const auto path = services_.templatePath(); path && output.importsTemplateTracks) {
        const auto name = withoutAll(withoutAll(std::filesystem::path(*path).filename().string(), ".ptxt"), ".ptx");
        message += "\nTemplate tracks from " + name + ".";
    }
    if (organize) message += std::string("\n") + organizeLine;
    if (analysis_)
        if (const auto critical = criticalLine(*analysis_); !critical.empty()) message += "\n" + critical;
    RunConfirmation confirmation;
    confirmation.title = organize ? "Zedizove the Pro Tools session?" : "Import into Pro Tools?";
    confirmation.primary = std::string(organize ? "Zedizove" : "Import") + " " + std::to_string(tracks) + " Track" +
                           (tracks == 1 ? "" : "s");
    confirmation.message = std::move(message);
    publish(runConfirmation_, std::optional<RunConfirmation>(std::move(confirmation)));
}

void PanelContentModel::confirmRun() {
    const auto job = confirmedJob_;
    publish(runConfirmation_, std::optional<RunConfirmation>());
    publish(confirmedJob_, std::optional<ImportJob>());
    if (!job) return;
    startImport(*job);
}

// Admitted at once when signed in; otherwise the account state keeps a deferred start that asks again.
void PanelContentModel::startImport(const ImportJob& job) {
    const std::string kind = job.kind == ImportJob::Kind::zedizove ? "Zedizove" : "Import";
    const std::string id = job.id.text();
    std::weak_ptr<ImportRun> weakRun = services_.importRun;
    const auto findings = analysis_ ? criticalLine(*analysis_) : std::string();
    analysisJob_ = job.id;
    services_.importRun->setCheckFindings(findings.empty() ? std::nullopt : std::optional(findings));
    PanelAccess* access = services_.access;
    if (!access) {
        services_.importRun->start(job);
        return;
    }
    const auto deferred = [access, weakRun, job, kind, id] {
        auto run = weakRun.lock();
        if (run && access->admitRun(id, kind, {})) run->start(job);
    };
    if (access->admitRun(id, kind, deferred)) services_.importRun->start(job);
}

void PanelContentModel::cancelRun() {
    publish(runConfirmation_, std::optional<RunConfirmation>());
    publish(confirmedJob_, std::optional<ImportJob>());
}

} // namespace kadro
