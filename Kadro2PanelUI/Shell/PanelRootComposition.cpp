/*
 * Wires one panel graph together. compose() makes the container from the daemon client, the
 * content model from the container's services, and the root view from the model and the timeline,
 * then returns them with the closures used to halt, query and stop them. Closures that reach the
 * container, client or model do so through weak pointers locked at each call, while others capture
 * the service they need. The coroutine helpers hold what they locked until their reply arrives.
 */
#include "Kadro2PanelUI/Shell/PanelRootComposition.h"

#include "Kadro2PanelUI/DaemonClient/KadroPanelClient.h"
#include "Kadro2PanelUI/Notifications/PanelNotifications.h"
#include "Kadro2PanelUI/PanelAccess/PanelAccess.h"
#include "Kadro2PanelUI/Shell/AppContainer.h"
#include "Kadro2PanelUI/Shell/AppContainerRemoteCalls.h"
#include "Kadro2PanelUI/Updates/PanelUpdates.h"
#include "Kadro2PanelUI/Views/Import/ImportRun.h"
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFArrangeModel.h"
#include "Kadro2PanelUI/Views/Root/PanelContentModel.h"
#include "Kadro2PanelUI/Views/Root/PanelContentView.h"
#include "Kadro2PanelUI/Views/Settings/SettingsWindowServices.h"

#include "KadroApp/Pipeline/Template/LiveTemplateTrackList.h"
#include "KadroShared/Core/Utils/WorkerPool.h"

namespace kadro {

namespace {

using Weak = std::weak_ptr<AppContainer>;

// The client is taken by value, so the frame owns it whatever becomes of the caller's function object.
asio::awaitable<PanelJobStatus> jobStatusOf(std::weak_ptr<KadroPanelClient> weakClient) {
    // asio starts an awaitable only when it is awaited, so the throw reaches the awaiting code and
    // not a caller that merely makes it. The locked pointer lives in the coroutine frame, which
    // keeps the client until the reply.
    const auto held = weakClient.lock();
    if (!held) throw std::runtime_error("the daemon client is gone");
    auto asking = AppContainerRemoteCalls::jobStatus(held);
    co_return co_await std::move(asking);
}

asio::awaitable<PanelCutJobReply> cutJobOf(std::weak_ptr<KadroPanelClient> weakClient, PanelCutJobRequest request) {
    const auto held = weakClient.lock();
    if (!held) throw std::runtime_error("the daemon client is gone");
    auto asking = AppContainerRemoteCalls::cutJob(held, request);
    co_return co_await std::move(asking);
}

asio::awaitable<std::optional<std::string>> sessionStartOf(Weak weak) {
    const auto container = weak.lock();
    // A vanished container counts as no start time, whereas the daemon calls above throw for a
    // vanished client.
    if (!container) co_return std::nullopt;
    auto reading = container->sessionStartTimecode();
    co_return co_await std::move(reading);
}

asio::awaitable<std::optional<OpenSessionClock>> sessionClockOf(Weak weak) {
    const auto container = weak.lock();
    if (!container) co_return std::nullopt;
    auto reading = container->sessionClock();
    co_return co_await std::move(reading);
}

// The session-data model over the template's tracks read live from Pro Tools, which it outlives.
std::shared_ptr<SessionDataViewModel> sessionDataOf(const std::shared_ptr<AppContainer>& container) {
    struct Parts {
        // Parts stores no owner of the container: the model is built on dereferenced services, so
        // the container has to stay for as long as the model is used.
        Parts(const AppContainer& c)
            : tracks(*c.proToolsSession, AppContainer::supportDirectory()),
              model(std::make_shared<SessionDataViewModel>(*c.projectManager, *c.sessionDataStore, tracks,
                                                           c.importSettings)) {}
        // Declared before the model, which is built with it; members are destroyed in reverse
        // order, so the model's pointer goes first.
        LiveTemplateTrackList tracks;
        std::shared_ptr<SessionDataViewModel> model;
    };
    auto parts = std::make_shared<Parts>(*container);
    // The aliasing pointer exposes the model but counts on Parts, so each copy keeps the track
    // list alive too.
    return std::shared_ptr<SessionDataViewModel>(parts, parts->model.get());
}

PanelContentModel::Services servicesOf(const std::shared_ptr<AppContainer>& container,
                                       const std::shared_ptr<KadroPanelClient>& client, PanelUpdateStore& updates) {
    const Weak weak = container;
    PanelContentModel::Services s;
    s.client = client;
    // The navigator and the import run are the container's; the model only refers to them.
    s.navigator = std::shared_ptr<AppNavigator>(container, &container->panelNavigator());
    s.importRun = container->panelImportRun();
    // Installed before lookForCutJobs(), so a look that asks the daemon already finds its calls.
    // The weak client keeps these closures from holding the client alive.
    s.importRun->setCutJobCalls({[weakClient = std::weak_ptr(client)] { return jobStatusOf(weakClient); },
                                 [weakClient = std::weak_ptr(client)](PanelCutJobRequest request) {
                                     return cutJobOf(weakClient, request);
                                 }});
    // A job an earlier helper cut off is told of as the panel opens.
    s.importRun->lookForCutJobs();
    s.projectManager = container->projectManager;
    s.sessions = container->sessionMonitor;
    s.settingsPresentation = container->settingsPresentation;
    s.recentAAFs = container->recentAAFs;
    s.access = &PanelAccess::shared();
    // Only the address is passed on, so the caller's store must outlive the model.
    s.updates = &updates;
    s.analysis.reader = container->aafSessionReader;
    s.analysis.classifier = container->projectClassifier;
    s.analysis.sessionLoader = container->proToolsSessionLoader;
    s.analysis.converter = container->audioConverter;
    s.analysis.jobStatus = [weakClient = std::weak_ptr(client)] { return jobStatusOf(weakClient); };
    // sessionClockOf() gets its own copy of the weak pointer, so this closure may go while the
    // clock is still being read.
    s.analysis.openSessionClock = [weak] { return sessionClockOf(weak); };
    s.analysis.sessionData = [store = container->sessionDataStore] { return store->sessionData(); };
    s.importSettings = container->importSettings;
    s.templatePath = container->templatePath;
    // A missing list of names and an empty one look the same to the model.
    s.templateTrackNames = [names = container->templateTrackNames] {
        return names().value_or(std::vector<std::string>{});
    };
    s.haltTransport = [transport = container->transport] { transport->halt(); };
    s.clearAudioCache = [loader = container->engineAudioLoader] { loader->clearCache(); };
    // A release for a client that is already gone is dropped without an error, unlike the job
    // calls, which throw.
    s.releaseAudio = [weakClient = std::weak_ptr(client)](std::vector<std::filesystem::path> folders) {
        if (auto held = weakClient.lock()) AppContainerRemoteCalls::releaseAudio(std::move(held), std::move(folders));
    };
    s.clearTimelineSelection = [interaction = container->timelineInteraction, engine = container->timelineEngine] {
        interaction->clearClipSelection();
        engine->clearAllSolos();
    };
    s.reportRenderer = container->aafReportRenderer;
    // The root view's own models: as long as the root view, which is as long as the graph.
    s.sessionData = sessionDataOf(container);
    // The chaining setting is read each time the model asks, so a change made after this point
    // counts at the next question.
    s.arrangement = std::make_shared<MultiAAFArrangeModel>(
        container->aafSessionReader, [weak] { return sessionStartOf(weak); },
        [settings = container->importSettings] { return settings().chainsToNextMinute; }, WorkerPool::shared());
    return s;
}

PanelContentView::Timeline timelineOf(const std::shared_ptr<AppContainer>& container) {
    PanelContentView::Timeline t;
    t.owner = container;
    t.importSettings = container->importSettings;
    t.engine = container->timelineEngine;
    t.adapter = container->timeline;
    t.trackActions = container->trackActions;
    t.interaction = container->timelineInteraction;
    t.viewport = container->timelineViewport;
    t.transport = container->transport;
    t.projectManager = container->projectManager;
    return t;
}

asio::awaitable<void> stopTasksOf(std::weak_ptr<PanelContentModel> weak) {
    // The lock keeps the model until its tasks have stopped; with no model left there is nothing
    // to stop, and the coroutine ends at once.
    const auto model = weak.lock();
    if (!model) co_return;
    auto stopping = model->stopTasks();
    co_await std::move(stopping);
}

} // namespace

// Makes a fresh set of services at each call. The closures that need the container take it weakly,
// so they don't prolong its life while a settings window stays open.
SettingsWindowServices PanelRootComposition::settingsWindow(const std::shared_ptr<AppContainer>& container) {
    const Weak weak = container;
    SettingsWindowServices services;
    services.importSettings = container->importSettings;
    services.templatePath = container->templatePath;
    services.templateActions = [weak] { return weak.lock()->settingsTemplateActions(); };
    services.presetActions = [weak] { return weak.lock()->settingsPresetActions(); };
    // A save that comes after the container has gone is dropped.
    services.saveSettings = [weak](const ImportSettings& settings) {
        if (auto c = weak.lock()) c->saveSettings(settings);
    };
    services.settingsManager = container->settingsManager;
    services.presentation = container->settingsPresentation;
    services.setEngineOutputDevice = [engine = container->timelineEngine](const std::optional<std::string>& uid) {
        engine->setOutputDevice(uid);
    };
    return services;
}

// Fills in PanelUpdates::store(); the other overload lets its caller choose the update store.
Kadro2PanelGraph::Composition PanelRootComposition::compose(const std::shared_ptr<KadroPanelClient>& client) {
    return compose(client, PanelUpdates::store());
}

Kadro2PanelGraph::Composition PanelRootComposition::compose(const std::shared_ptr<KadroPanelClient>& client,
                                                            PanelUpdateStore& updates) {
    auto container = AppContainer::make(client);
    auto model = PanelContentModel::make(servicesOf(container, client, updates));
    // Taken before the model is moved into the view, after which the local pointer is empty. Being
    // weak, it lets stopTasks be kept without prolonging the model's life.
    const std::weak_ptr<PanelContentModel> weakModel = model;
    PanelContentView::Parts parts;
    parts.notifications = &PanelNotifications::store();
    parts.permissions = container->permissions;
    parts.settingsWindow = [weak = Weak(container)] { return settingsWindow(weak.lock()); };
    parts.timeline = timelineOf(container);

    Kadro2PanelGraph::Composition composition;
    composition.container = container;
    // Made without a parent. PersistentPanelHost gives it one while a panel shows it and takes it
    // away again on destruction, so no host widget ends up deleting it.
    composition.rootView = new PanelContentView(std::move(model), std::move(parts));
    // This closure and the next two capture single services, so they work without looking up the
    // container.
    composition.haltTransport = [transport = container->transport] { transport->halt(); };
    composition.stopWatching = [monitor = container->sessionMonitor] { monitor->stopWatching(); };
    // The runner is asked at each call, so the answer follows the job it has at that moment.
    composition.isJobRunning = [runner = container->jobRunner] { return runner->currentJob().has_value(); };
    composition.stopTasks = [weakModel] { return stopTasksOf(weakModel); };
    return composition;
}

} // namespace kadro
