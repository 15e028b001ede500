/*
 * Turns changes in the services and the model's parts into one change signal for the widgets, and
 * turns route and run changes into hand-offs. An observer calls scheduleHandlers(), which posts
 * one runHandlers() to the main executor; that compares the current route and presentation with
 * the last ones seen and acts on the differences. Hand-offs may navigate themselves, which leads
 * to another turn. startNew() clears the session's state across the parts and ends on the start
 * route.
 */
#include "Kadro2PanelUI/Views/Root/PanelContentModel.h"

#include "Kadro2PanelUI/DaemonClient/KadroPanelClient.h"
#include "Kadro2PanelUI/PanelAccess/PanelAccess.h"
#include "Kadro2PanelUI/Platform/DesktopHandOff.h"
#include "Kadro2PanelUI/Updates/PanelUpdateStore.h"
#include "Kadro2PanelUI/Views/Import/ImportRun.h"
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFArrangeModel.h"
#include "Kadro2PanelUI/Views/Settings/SettingsPresentation.h"

#include "KadroShared/Core/Async/ContinuousClock.h"
#include "KadroShared/Core/Async/MainExecutor.h"

#include <asio/post.hpp>

namespace kadro {

namespace {

using Kind = AppRoute::Kind;

bool isPanelRoute(const AppRoute& route) {
    return route.kind() == Kind::start || route.kind() == Kind::processing;
}

} // namespace

std::shared_ptr<PanelContentModel> PanelContentModel::make(Services services) {
    // The order matters: no shared pointer to the model exists inside its constructor, and
    // follow() copies self_ into the client's observer, so self_ has to be set before it runs.
    std::shared_ptr<PanelContentModel> model(new PanelContentModel(std::move(services)));
    model->self_ = model;
    model->follow();
    return model;
}

// The screens' parts call starting new on the model that owns them.
PanelContentModel::PanelContentModel(Services services)
    : services_(std::move(services)), audio_(services_.releaseAudio), tasks_(MainExecutor::get()),
      analysis_(std::make_unique<PanelAnalysisModel>(
          services_, [this] { startNew(); }, [this] { scheduleHandlers(); })),
      run_(std::make_unique<PanelImportRunModel>(services_, *analysis_)),
      workspace_(std::make_shared<PanelWorkspaceModel>(services_, *analysis_, [this] { startNew(); })),
      start_(std::make_unique<PanelStartModel>(services_, workspace_, tasks_, lifetime_.token())) {
    if (!services_.clock) services_.clock = ContinuousClock::shared();
    if (!services_.openURL) services_.openURL = [](const QUrl& address) { return DesktopHandOff::open(address); };
    if (!services_.importSettings) services_.importSettings = [] { return ImportSettings(); };
    // Seeds the comparison in runHandlers(), so the route and presentation found at construction
    // do not count as changes.
    seenRoute_ = services_.navigator->route();
    seenPresented_ = services_.importRun->isPresented();
}

PanelContentModel::~PanelContentModel() {
    // The panel closes: none of its audio is played any more.
    audio_.review({});
    lifetime_.cancel();
    tasks_.cancelAll();
    // The observed services can outlive the model, and their callbacks hold a bare this, so the
    // tokens are given back before the model is gone.
    for (const auto& [object, token] : tokens_)
        object->stopObserving(token);
}

// Every object the content depends on re-publishes as the model's change; the route and the run's
// presentation also run the hand-offs, once per turn, after the change has happened.
void PanelContentModel::follow() {
    const auto relay = [this](ObservableObject* object, bool handles) {
        // Some services are optional, such as the update store; a null one is simply not followed.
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
    relay(analysis_.get(), false);
    relay(run_.get(), false);
    relay(workspace_.get(), false);
    if (services_.client) {
        // The client has no token to give back: its observer holds the model weakly.
        services_.client->observeChanges([weak = self_] {
            if (auto model = weak.lock()) model->objectWillChange();
        });
    }
}

void PanelContentModel::scheduleHandlers() {
    // However many changes come in one turn, one run is posted; it reads the state as it is by
    // then.
    if (handlersScheduled_) return;
    handlersScheduled_ = true;
    asio::post(MainExecutor::get(), [weak = self_] {
        if (auto model = weak.lock()) model->runHandlers();
    });
}

// In the order the root view attaches them: the workflow sheet, then the processing screen, then the
// route's own work.
void PanelContentModel::runHandlers() {
    // Cleared first, so that a hand-off below that navigates can schedule the next run.
    handlersScheduled_ = false;
    // A copy, since a hand-off below may change the route. If a run is presented on the start
    // route, this pass still works with start, and the next one finds processing.
    const AppRoute route = services_.navigator->route();
    const bool routeChangedNow = !(route == seenRoute_);
    seenRoute_ = route;
    if (routeChangedNow) workspace_->setWorkflowPresented(!isPanelRoute(route));
    const bool presented = services_.importRun->isPresented();
    // Compares end states, so a presentation that opens and closes again before this run is not
    // acted on.
    if (presented != seenPresented_) {
        seenPresented_ = presented;
        importRunPresentedChanged(presented);
    }
    if (routeChangedNow) routeChanged(route);
    // Comes last, so the audio hold is judged by the analysis the hand-offs above have left in
    // place.
    audio_.review(ExtractedAudioHold::needed(analysis_->analysis().get(), analysisJobEnded()));
}

bool PanelContentModel::analysisJobEnded() const {
    const auto& run = *services_.importRun;
    const auto& job = analysis_->job();
    // The ids must match: if the analysis started job 7 and the run now shows job 8, the outcome
    // of job 8 says nothing about this analysis.
    return job && run.job() && run.job()->id == *job && run.outcome();
}

PanelContentModel::Content PanelContentModel::content() const {
    // Tested in order of precedence, so a mandatory update hides even a connection failure.
    if (services_.updates && services_.updates->available() && services_.updates->available()->isMandatory)
        return Content::updateRequired;
    const auto trusted = services_.client->trusted();
    // The answer has three states: empty is not answered yet, false leads to the Accessibility
    // gate, and true goes on to the route.
    if (!trusted) return services_.client->error() ? Content::connectionFailed : Content::connecting;
    if (!*trusted) return Content::accessibilityGate;
    if (isPanelRoute(route())) return Content::screen;
    return workspace_->workflowPresented() ? Content::workingInWorkspace : Content::workspaceReady;
}

asio::awaitable<void> PanelContentModel::stopTasks() {
    // Cancelled before joining, otherwise the wait would last until the tasks finished by
    // themselves.
    tasks_.cancelAll();
    auto joining = tasks_.join();
    co_await std::move(joining);
}

void PanelContentModel::startNew() {
    // The run goes first and the route last. The hand-offs run a turn later and find the start
    // route, so the closed run does not lead back to the route from before processing.
    services_.importRun->dismissForStartNew();
    run_->forgetConfirmedJob();
    if (services_.sessionData) services_.sessionData->reset();
    if (services_.arrangement) services_.arrangement->reset();
    analysis_->drop();
    services_.projectManager->close();
    services_.clearAudioCache();
    services_.navigator->go(AppRoute::start());
}

void PanelContentModel::importRunPresentedChanged(bool presented) {
    const AppRoute current = route();
    if (presented) {
        // On the processing route already, the remembered route is kept; storing processing there
        // would send the end of the run back to the processing screen.
        if (current.kind() == Kind::processing) return;
        publish(routeBeforeProcessing_, std::optional<AppRoute>(current));
        services_.navigator->go(AppRoute::processing());
        return;
    }
    // If the route has moved on during the run, its end does not pull the user back.
    if (current.kind() != Kind::processing) return;
    // Nothing is remembered if the run was first presented while already on the processing route;
    // the session data route is used then.
    services_.navigator->go(routeBeforeProcessing_.value_or(AppRoute::sessionData()));
}

void PanelContentModel::routeChanged(const AppRoute& route) {
    if (services_.settingsPresentation)
        services_.settingsPresentation->setFromAAF(analysis_->settingsAreFromAAF());
    // An analyzing route without a source starts nothing.
    if (route.kind() == Kind::arrangingMultiAAF && services_.arrangement)
        tasks_.spawn(openArrangement(services_.arrangement, route.files()), "arrangement open");
    else if (route.kind() == Kind::analyzing && route.source())
        analysis_->ensureAnalysis(*route.source());
}

asio::awaitable<void> PanelContentModel::openArrangement(std::shared_ptr<MultiAAFArrangeModel> arrangement,
                                                         std::vector<std::filesystem::path> files) {
    // The arrangement and files are the coroutine's own parameters, so it uses nothing of the
    // model while it is suspended.
    auto opening = arrangement->open(std::move(files));
    co_await std::move(opening);
}

} // namespace kadro
