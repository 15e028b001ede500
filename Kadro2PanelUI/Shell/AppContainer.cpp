/*
 * Builds the panel's graph of services on the main thread and hands out the closures and
 * coroutines that drive it. The constructor creates the objects in dependency order, then
 * installRemoteHooks sends session opening and import jobs to the daemon client, seedRoutes fills
 * the route store, and installWiring joins project, editor engine and playback. Category routes
 * sit both in the settings file and in the route store: reads lay the store over the file, while
 * saves leave the file's own routes as they were. The closures that outlive a call capture shared
 * or weak pointers rather than the container itself, so they do not depend on its address.
 */
#include "Kadro2PanelUI/Shell/AppContainer.h"

#include "Kadro2PanelUI/Core/AAF/Report/AAFReportPDFRenderer.h"
#include "Kadro2PanelUI/Core/Errors/PanelError.h"
#include "Kadro2PanelUI/Core/ProTools/ProToolsProcessDetection.h"
#include "Kadro2PanelUI/Core/Services/Audio/AudioOutputDeviceList.h"
#include "Kadro2PanelUI/Core/Services/Audio/AudioOutputRouting.h"
#include "Kadro2PanelUI/Core/Services/Daemon/DaemonAAFReader.h"
#include "Kadro2PanelUI/Core/Services/Daemon/DaemonAudioConverter.h"
#include "Kadro2PanelUI/Core/Services/Daemon/DaemonProToolsUI.h"
#include "Kadro2PanelUI/Core/Services/Daemon/DaemonProjectClassifier.h"
#include "Kadro2PanelUI/Core/Services/Diagnostics/LogArchiveExport.h"
#include "Kadro2PanelUI/DaemonClient/DaemonPermissions.h"
#include "Kadro2PanelUI/Navigation/AppNavigator.h"
#include "Kadro2PanelUI/Shell/AppContainerRemoteCalls.h"
#include "Kadro2PanelUI/Views/Import/ImportRun.h"

#include "KadroApp/Automation/StandInUIClient.h"

#include "NorviEditorEngine/Core/Audio/ExtAudioFileLoader.h"
#include "NorviEditorEngine/Core/Audio/Mixing/StreamingMixPlayer.h"
#include "NorviEditorEngine/Core/Audio/Output/PulseOutputBackend.h"
#include "NorviProToolsKit/Client/GRPCChannelPTSLTransport.h"
#include "NorviProToolsKit/Client/GRPCPTSLClient.h"
#include "NorviProToolsKit/Client/GRPCPTSLExtensionClient.h"
#include "NorviProToolsKit/Client/PTSLEndpoint.h"
#include "NorviProToolsKit/Client/SharedPTSLTransport.h"
#include "NorviProToolsKit/LiveSession/ProToolsAppIdentity.h"
#include "NorviProToolsKit/Session/PTSLSessionInfoRepository.h"
#include "NorviProToolsKit/Session/PTSLSessionWatcher.h"
#include "NorviProToolsKit/SessionText/SessionTextParser.h"

#include "KadroShared/Core/Async/ContinuousClock.h"
#include "KadroShared/Core/Async/Isolated.h"
#include "KadroShared/Core/Async/MainBound.h"
#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Async/RunOn.h"
#include "KadroShared/Core/Async/TaskHandle.h"
#include "KadroShared/Core/Utils/WorkerPool.h"
#include "KadroShared/Core/Config/AppSupportLocation.h"
#include "KadroShared/Core/Managers/PanelTemplateStorage.h"
#include "KadroShared/Core/Services/Diagnostics/LogFileSink.h"
#include "KadroShared/Core/Utils/Log.h"

#include <system_error>

namespace kadro {

namespace fs = std::filesystem;
namespace protools = norvi::protools;
namespace editor = norvi::editor;
using namespace std::chrono_literals;

namespace {

// The settings file's import settings with the route store's routes laid over them, when it has any.
ImportSettings effectiveSettings(const SettingsManager& settings, const PanelTemplateRouteStore& routes) {
    // Works on a copy, so the settings manager's own value keeps the routes from its file. With an
    // empty store the file's routes stand.
    ImportSettings result = settings.importSettings();
    if (const auto& stored = routes.routes()) result.categorySettings = stored->applied(result.categorySettings);
    return result;
}

// `settings` with the routes of `categories` in place of its own.
ImportSettings withRoutesOf(ImportSettings settings, const CategorySettings& categories) {
    // The counterpart of effectiveSettings, used when saving. Callers hold settings with the
    // store's routes already laid in; passing the file's categories here puts the file's routes
    // back, so the store's routes do not leak into the settings file or a preset.
    settings.categorySettings = PanelTemplateRoutes(categories).applied(settings.categorySettings);
    return settings;
}

// The editor's player over the sound server's output; the one object owns both.
std::shared_ptr<editor::StreamingMixPlayer> makePlayer() {
    // Member order matters: the player is constructed with a reference to the output, so the
    // output must come first. Destruction runs in reverse, which ends the player while its output
    // still exists.
    struct Owned {
        editor::PulseOutputBackend output{MainExecutor::get()};
        editor::StreamingMixPlayer player{editor::MixerConfiguration::defaultConfiguration(), output,
                                          *ContinuousClock::shared()};
    };
    auto owned = std::make_shared<Owned>();
    // The aliasing constructor: the pointer leads to the player but shares ownership of the whole
    // Owned, so the output lives as long as anyone holds the player.
    return std::shared_ptr<editor::StreamingMixPlayer>(owned, &owned->player);
}

// Gives the open session's start timecode, or nullopt when Pro Tools is not running, the report
// cannot be read or parsed, or the report has no start. Failures end as nullopt rather than as
// exceptions from the report or the parser. The shared pointers are taken by value so that the
// coroutine frame keeps both objects alive across its suspensions.
asio::awaitable<std::optional<std::string>> readStartTimecode(std::shared_ptr<WorkspaceBackend> workspace,
                                                              std::shared_ptr<LiveProToolsSession> session) {
    auto looking = protools::ProToolsAppIdentity::isRunning(*workspace);
    const bool running = co_await std::move(looking);
    if (!running) co_return std::nullopt;
    std::optional<std::string> report;
    try {
        auto reading = session->sessionReport();
        report = co_await std::move(reading);
    } catch (...) {
        report.reset(); // no session open, or Pro Tools did not answer
    }
    if (!report) co_return std::nullopt;
    std::string timecode;
    try {
        timecode = protools::SessionTextParser::parse(*report).sessionStartTimecode;
    } catch (...) {
        timecode.clear();
    }
    if (timecode.empty()) co_return std::nullopt;
    co_return timecode;
}

// The rate is required and the start is optional: without a rate that sessionFrameRate recognises
// there is no clock at all, but a readable rate with an unreadable start still gives a clock whose
// start is nullopt.
asio::awaitable<std::optional<OpenSessionClock>>
readSessionClock(std::shared_ptr<WorkspaceBackend> workspace, std::shared_ptr<LiveProToolsSession> session) {
    auto looking = protools::ProToolsAppIdentity::isRunning(*workspace);
    const bool running = co_await std::move(looking);
    if (!running) co_return std::nullopt;
    std::string text;
    try {
        auto reading = session->sessionTimecodeRate();
        text = co_await std::move(reading);
    } catch (...) {
        text.clear(); // no session open, or Pro Tools did not answer
    }
    // A failed read arrives here as empty text and takes the same path as text that names no known
    // rate.
    const auto rate = MultiAAFPlacementCheck::sessionFrameRate(text);
    if (!rate) co_return std::nullopt;
    // Asked only once the rate is known, because this goes through the full session report. It
    // checks again whether Pro Tools is running, so quitting between the two reads costs just the
    // start.
    auto starting = readStartTimecode(workspace, session);
    auto start = co_await std::move(starting);
    OpenSessionClock clock{*rate, std::move(start)};
    co_return clock;
}

// The tracks of the template selection in force; none without one.
asio::awaitable<std::vector<TemplateTrack>> selectedTracks(std::shared_ptr<PanelTemplateLibrary> templates) {
    // The library hands out its selection by reference; the tracks are copied into the result, so
    // the caller's list does not change with a later selection.
    const auto& selection = templates->selection();
    co_return selection ? selection->tracks : std::vector<TemplateTrack>{};
}

} // namespace

// Holds the container weakly, through a shared pointer to its address, because reading the devices
// may outlast it. The lock is taken after the wait: if the container has gone by then, the list is
// dropped.
asio::awaitable<void> AppContainer::routeOutput(std::weak_ptr<AppContainer*> container) {
    auto reading = runOn(WorkerPool::shared(), [] { return AudioOutputDeviceList::readOutputDevices(); });
    const auto devices = co_await std::move(reading);
    if (const auto alive = container.lock()) (*alive)->applyOutputDevice(devices);
}

fs::path AppContainer::supportDirectory() {
    return AppSupportLocation::directory();
}

std::shared_ptr<AppContainer> AppContainer::make(std::shared_ptr<KadroPanelClient> client) {
    MainExecutor::require("AppContainer::make");
    return makeMainBound<AppContainer>(std::move(client));
}

// The order of the steps is a dependency order. Many members are passed by value into the objects
// and closures built after them, so a member moved below its first use would be copied there as a
// null pointer and stay null in that copy, even once the member is filled.
AppContainer::AppContainer(std::shared_ptr<KadroPanelClient> client) {
    MainExecutor::require("AppContainer");
    const fs::path support = supportDirectory();
    const fs::path panel = support / panelFolder;
    workspace_ = StandInUIClient::standard("AppContainer: ");

    // 1-4: the report renderer, the viewport, the settings presentation, the client.
    aafReportRenderer = std::make_shared<AAFReportPDFRenderer>();
    timelineViewport = std::make_shared<TimelineViewport>();
    settingsPresentation = std::make_shared<SettingsPresentation>();
    panelClient = std::move(client);

    // 5-6: presence, the daemon's AAF reader and classifier.
    proToolsPresence = std::make_unique<ProToolsPresenceLogger>(workspace_);
    proToolsPresence->start();
    aafSessionReader = std::make_shared<DaemonAAFReader>(panelClient);
    projectClassifier = std::make_shared<DaemonProjectClassifier>(panelClient);

    // 7-8: the raw scripting client on a wire of its own; permissions and automation through the daemon.
    const std::string host(protools::PTSLEndpoint::host);
    const std::int64_t port = protools::PTSLEndpoint::configuredPort();
    ptslExtension = std::make_shared<protools::GRPCPTSLExtensionClient>(host, port); // over a wire of its own
    permissions = DaemonPermissions::make(panelClient);
    proToolsUI = DaemonProToolsUI::make(panelClient);

    // 9-10: three typed clients over one transport: the live session's, the repository's, the watcher's.
    auto transport = std::make_shared<protools::GRPCChannelPTSLTransport>(host, port);
    // Each call makes a new client that owns its own SharedPTSLTransport wrapper around the common
    // channel. The lambda captures locals by reference and so must not be stored beyond the
    // constructor.
    auto typedClient = [&] {
        return protools::GRPCPTSLClient::make(host, port, std::make_unique<protools::SharedPTSLTransport>(transport),
                                              "", protools::PTSLHeaderVersion::current());
    };
    proToolsSession = LiveProToolsSession::make(typedClient(), ptslExtension, proToolsUI,
                                                LiveProToolsSession::Policy::standard());
    auto repository = std::make_shared<protools::PTSLSessionInfoRepository>(typedClient());
    auto watcher =
        protools::PTSLSessionWatcher::make(typedClient(), std::make_shared<ProToolsProcessDetection>(workspace_),
                                           workspace_, 1.0, ContinuousClock::shared());
    sessionMonitor = makeMainBound<ProToolsSessionMonitor>(std::move(repository), std::move(watcher),
                                                           ContinuousClock::shared(), 5, 1000, 250);
    sessionMonitor->startWatching();

    // 11-13: the runner and the loader, whose work the daemon does.
    jobRunner = makeMainBound<JobRunner>(*proToolsSession);
    // A local copy for the closures below, which would otherwise have to capture the container to
    // reach workspace_.
    auto workspace = workspace_;
    proToolsSessionLoader = ProToolsSessionLoader::make(
        proToolsSession,
        [workspace] { return protools::ProToolsAppIdentity::isRunning(*workspace); },
        [workspace] { return ProToolsSessionLoader::launchProTools(*workspace); },
        ProToolsSessionLoader::Policy::standard());
    installRemoteHooks();

    // 14-19: the converter, the settings, the template library and its routes.
    audioConverter = std::make_shared<DaemonAudioConverter>(panelClient);
    settingsManager = makeMainBound<SettingsManager>(support);
    // Runs before the library is built on the panel folder, so the library starts from the
    // migrated selection.
    PanelTemplateStorage::migrateSelection(support);
    panelTemplates = std::make_shared<PanelTemplateLibrary>(panel);
    panelTemplateRoutes = std::make_shared<PanelTemplateRouteStore>(panel);
    // Needs the settings, the library and the route store, and comes before installWiring so that
    // the project and the timeline are built with the seeded routes in force.
    seedRoutes();

    // 20-27: the settings in force, the project, the editor with its wiring and the track actions.
    installWiring();

    // 28-31: the session-data, recent-AAF and template-track stores; the saved output device.
    sessionDataStore = makeMainBound<SessionDataStore>(support);
    recentAAFs = makeMainBound<RecentAAFStore>(support);
    templateTrackList = std::make_shared<TemplateTrackList>(panel);
    // Comes last because applying the device needs the engine that installWiring creates.
    routeSavedOutputDevice();

    Log::general().info("AppContainer: graph built");
}

// Defined where AppNavigator is a complete type, which destroying the unique_ptr in navigator_
// requires.
AppContainer::~AppContainer() = default;

// Must run after the client, the loader and the runner exist, since it copies the first and sets
// hooks on the other two.
void AppContainer::installRemoteHooks() {
    auto client = panelClient;
    proToolsSessionLoader->remoteOpen = [client](fs::path session) {
        return AppContainerRemoteCalls::openSession(client, std::move(session));
    };
    proToolsSessionLoader->remoteEnsureReady = [client] { return AppContainerRemoteCalls::ensureReady(client); };
    jobRunner->remoteRun = [client](ImportJob job, JobRunner::ProgressCallback progress) {
        return AppContainerRemoteCalls::runJob(client, std::move(job), std::move(progress));
    };
    // The hook is stored inside the runner, so a shared pointer to the runner here would form a
    // cycle and keep it alive for good. The hold hook below is weak for the same reason.
    jobRunner->remoteStop = [client, runner = std::weak_ptr<JobRunner>(jobRunner)] {
        AppContainerRemoteCalls::stopJob(client, runner);
    };
    jobRunner->remoteHold = [client, runner = std::weak_ptr<JobRunner>(jobRunner)](bool held) {
        AppContainerRemoteCalls::holdJob(client, runner, held);
    };
}

// Leaves the store with routes to lay over the settings file. An unreadable file is first moved
// aside, an empty store is then filled from the settings file, and while the default template is
// in use the factory references are applied on top. The steps build on each other: the last one
// reads the routes the second one saved.
void AppContainer::seedRoutes() {
    const auto& file = panelTemplateRoutes->fileURL();
    std::error_code missing;
    // A file that exists while the store has no routes is one that could not be read; with no
    // file, as on a first start, nothing needs keeping. The error_code overload makes a failed
    // check count as no file instead of throwing out of the constructor.
    if (!panelTemplateRoutes->routes() && fs::exists(file, missing)) {
        // Kept for the user before seeding overwrites it.
        const fs::path kept = file.string() + unreadableRoutesSuffix;
        std::error_code error;
        // Renaming replaces an earlier kept copy of the same name, so just the latest unreadable
        // file remains. A failure is logged and start-up goes on.
        fs::rename(file, kept, error);
        if (error)
            Log::general().error("AppContainer: unreadable template routes could not be kept: " + error.message());
        else
            Log::general().error("AppContainer: unreadable template routes kept as " + kept.filename().string());
    }
    if (!panelTemplateRoutes->routes())
        panelTemplateRoutes->save(PanelTemplateRoutes(settingsManager->importSettings().categorySettings));
    // Repeated at each start while the default template is selected, unlike the seeding above,
    // which is skipped once routes are stored. A template of the user's own leaves the stored
    // routes alone.
    if (panelTemplates->isDefault()) {
        const auto factory = panelTemplates->applyingFactoryReferences(
            effectiveSettings(*settingsManager, *panelTemplateRoutes), false);
        panelTemplateRoutes->save(PanelTemplateRoutes(factory.categorySettings));
    }
}

void AppContainer::installWiring() {
    auto settings = settingsManager;
    auto routes = panelTemplateRoutes;
    // Evaluates both stores at each call, so a saved change shows up in the next read with no
    // rewiring.
    importSettings = [settings, routes] { return effectiveSettings(*settings, *routes); };
    auto templates = panelTemplates;
    templatePath = [templates]() -> std::optional<std::string> {
        if (const auto& selection = templates->selection()) return selection->path;
        return std::nullopt;
    };
    // Keeps two cases apart: nullopt means no template is selected, while an empty list means a
    // selected template without tracks.
    templateTrackNames = [templates]() -> std::optional<std::vector<std::string>> {
        const auto& selection = templates->selection();
        if (!selection) return std::nullopt;
        std::vector<std::string> names;
        for (const auto& track : selection->tracks) names.push_back(track.name);
        return names;
    };
    // Shared by the project manager, the timeline adapter and the track actions, so all three work
    // from the same routes.
    auto categories = [settings, routes] { return effectiveSettings(*settings, *routes).categorySettings; };
    projectManager = std::make_shared<ProjectManager>(categories);

    engineAudioLoader = std::make_shared<EngineAudioLoader>();
    timelineEngine = std::make_shared<editor::MultiTrackEngine>(engineAudioLoader, makePlayer(), 256, 3,
                                                                editor::MultiTrackEngine::Runtime::standard());
    timelineEngine->setUndoEnabled(false);
    timelineEngine->setSnapEnabled(false);
    timeline = std::make_shared<EngineProjectAdapter>(
        timelineEngine, *projectManager, categories, [settings, routes] { return effectiveSettings(*settings, *routes); });

    auto manager = projectManager;
    auto adapter = timeline;
    timelineInteraction = std::make_shared<TimelineInteraction>(
        timelineEngine, [adapter, manager](const std::vector<Uuid>& clips, const Uuid& lane) {
            // The engine knows lanes, the project knows tracks. A lane that stands for no track
            // refuses the move before the project is asked.
            const auto track = adapter->trackID(lane);
            if (!track) return false;
            ProjectEditor::ClipIDs ids;
            for (const auto& clip : clips) ids.push_back(EntityID<Clip>{clip});
            return manager->canMoveClips(ids, *track);
        });
    trackActions = std::make_shared<TrackActions>(*projectManager, *timeline, timelineEngine, categories);
    // The interaction's move check holds this adapter strongly, so holding the interaction
    // strongly here would close a cycle. Once the interaction is gone, a clip counts as a group of
    // its own: clip A gives the list {A}.
    timeline->clipGroup = [interaction = std::weak_ptr<TimelineInteraction>(timelineInteraction)](const Uuid& clip) {
        if (const auto alive = interaction.lock()) return alive->group(clip);
        return std::vector<Uuid>{clip};
    };
    // The controller looks up the project and the lane's track at the time of each call, through
    // weak pointers, so it does not keep either owner alive and gets null or nullopt once that
    // owner is gone.
    transport = std::make_shared<TransportController>(
        timelineEngine,
        [manager = std::weak_ptr<ProjectManager>(projectManager)]() -> const Project* {
            if (const auto alive = manager.lock()) return projectOrNull(alive->displayedProject());
            return nullptr;
        },
        [adapter = std::weak_ptr<EngineProjectAdapter>(timeline)](const Uuid& lane) -> std::optional<EntityID<Track>> {
            if (const auto alive = adapter.lock()) return alive->trackID(lane);
            return std::nullopt;
        },
        *timelineViewport, ContinuousClock::shared());
}

void AppContainer::routeSavedOutputDevice() {
    // With no saved choice the device list is not read at all, and the engine keeps the output it
    // started with.
    if (!settingsManager->outputDevices()) return;
    // The device list is read off the main thread; the match is made back on it.
    spawn(MainExecutor::get(), routeOutput(self_), "saved output device");
}

// Reads the saved choice again instead of relying on the check in routeSavedOutputDevice, since it
// may have changed or been cleared while the list was being read. If no present device matches,
// both the engine and the saved choice stay as they are.
void AppContainer::applyOutputDevice(const std::vector<AudioOutputDevice>& devices) {
    const auto saved = settingsManager->outputDevices();
    const auto matched = AudioOutputRouting::device(saved, devices);
    if (!saved || !matched) return;
    timelineEngine->setOutputDevice(matched->uid);
    // A choice saved without a uid is completed once matched: if it matches a device with uid X,
    // the engine plays through X and the device is saved back with X, so the next start has the
    // uid to go by.
    if (!saved->uid) settingsManager->setOutputDevices(*matched);
    Log::general().info("AppContainer: playing through " + matched->name);
}

// Built on first use and then kept, so all callers get the same navigator. The reference is valid
// as long as the container is.
AppNavigator& AppContainer::panelNavigator() {
    if (!navigator_) navigator_ = std::make_unique<AppNavigator>();
    return *navigator_;
}

// One run is shared by all callers, also created on first request. It is given a callback that
// does nothing.
std::shared_ptr<ImportRun> AppContainer::panelImportRun() {
    if (!importRun_) {
        importRun_ = std::make_shared<ImportRun>(jobRunner, [] {});
    }
    return importRun_;
}

// The closures hold the services by shared pointer, so a settings view may keep the returned
// actions without keeping the container.
SettingsTemplateActions AppContainer::settingsTemplateActions() {
    auto session = proToolsSession;
    auto client = panelClient;
    auto templates = panelTemplates;
    auto trackList = templateTrackList;
    SettingsTemplateActions actions;
    actions.isProToolsReady = [session] { return session->isReady(); };
    actions.loadTemplate = [client, templates](std::string) {
        return AppContainerRemoteCalls::templateFromSession(client, templates);
    };
    actions.openTemplate = [](std::string) -> asio::awaitable<void> {
        // The co_return below makes this lambda a coroutine, so the error reaches whoever awaits
        // the result, not the line that calls openTemplate. Without it the lambda would be an
        // ordinary function and throw at the call.
        throw PanelError("Open your template in Pro Tools, then use the current session.");
        co_return;
    };
    actions.cachedTracks = [templates]() -> std::optional<std::vector<TemplateTrack>> {
        if (const auto& selection = templates->selection()) return selection->tracks;
        return std::nullopt;
    };
    // Unlike cachedTracks, which gives nullopt when nothing is selected, this gives an empty list
    // in that case.
    actions.readTracks = [templates] { return selectedTracks(templates); };
    // Nothing is stored, because templatePath takes the path from the library's selection.
    actions.saveTemplatePath = [](const std::optional<std::string>&) {};
    actions.clearTracks = [trackList] { trackList->clear(); };
    // Read once, when the actions are made; the closures around it ask the library at each call.
    actions.factoryTemplateName =
        templates->factory() ? templates->factory()->name : std::string(PanelTemplateLibrary::factoryName);
    actions.downloadTemplate = [templates] { return templates->downloadCopy(); };
    actions.removeTemplate = [templates] { templates->clear(); };
    actions.restoreDefault = [templates] { return templates->restoreDefault(); };
    actions.isDefaultTemplate = [templates] { return templates->isDefault(); };
    actions.defaultSettings = [templates](const ImportSettings& settings) {
        return templates->applyingFactoryReferences(settings, true);
    };
    return actions;
}

SettingsPresetActions AppContainer::settingsPresetActions() {
    auto settings = settingsManager;
    auto routes = panelTemplateRoutes;
    SettingsPresetActions actions;
    actions.presets = [settings, routes] {
        auto presets = settings->presets();
        // Routes belong to the template, not to a preset, so the stored ones replace those of
        // every preset in the returned copy. Two presets saved with different routes therefore
        // show the same ones here.
        if (const auto& stored = routes->routes())
            for (auto& preset : presets)
                preset.settings.categorySettings = stored->applied(preset.settings.categorySettings);
        return presets;
    };
    actions.activeName = [settings] { return settings->activePresetName(); };
    actions.save = [settings](const std::string& name, const ImportSettings& preset) {
        // Saves the preset with the settings file's routes instead of the template's, which the
        // presets closure lays over it again when read.
        settings->savePreset(name, withRoutesOf(preset, settings->importSettings().categorySettings));
    };
    actions.delete_ = [settings](const std::string& name) { settings->deletePreset(name); };
    actions.setActive = [settings](const std::optional<std::string>& name) {
        // Choosing the preset that is already active does not reach the settings manager.
        if (name != settings->activePresetName()) settings->setActivePresetName(name);
    };
    return actions;
}

// Splits the settings over the two stores. If a category's route changes from A to B, the route
// store receives B, the file keeps A, and effectiveSettings gives B. Both saves must come before
// the re-sort, because the project manager reads its categories through that function.
void AppContainer::saveSettings(const ImportSettings& settings) {
    MainExecutor::require("AppContainer::saveSettings");
    panelTemplateRoutes->save(PanelTemplateRoutes(settings.categorySettings));
    settingsManager->update(withRoutesOf(settings, settingsManager->importSettings().categorySettings));
    projectManager->resortTracks();
    // Follows the re-sort so that the timeline picks up the new track order.
    timeline->resync();
}

SplitSessionPreparer AppContainer::splitPreparer() {
    auto loader = proToolsSessionLoader;
    auto session = proToolsSession;
    auto client = panelClient;
    // The loader calls take a callback for text messages; splitting has no use for them, so they
    // are dropped.
    auto ignore = [](const std::string&) {};
    // The closures keep the live session alive for the reference the preparer holds.
    return SplitSessionPreparer{
        *session,
        [loader, session, ignore](std::string path) { return loader->open(std::move(path), ignore); },
        ConditionWait{60s, 500ms, ContinuousClock::shared()},
        [loader, ignore] { return loader->ensureReady(ignore); },
        [client](SplitOutput output, std::int64_t sampleRate) {
            return AppContainerRemoteCalls::prepareSplit(client, std::move(output), sampleRate);
        }};
}

// Passes copies of the shared pointers to a coroutine isolated on the main executor, so the work
// does not need the container to stay alive.
asio::awaitable<std::optional<std::string>> AppContainer::sessionStartTimecode() {
    return isolated(MainExecutor::get(), readStartTimecode(workspace_, proToolsSession));
}

asio::awaitable<std::optional<OpenSessionClock>> AppContainer::sessionClock() {
    return isolated(MainExecutor::get(), readSessionClock(workspace_, proToolsSession));
}

asio::awaitable<void> AppContainer::exportLogs(fs::path url) {
    // The sink is a local of this coroutine because exportArchive takes it by reference: it stays
    // in the frame until the wait below has finished.
    auto sink = makeMainBound<LogFileSink>(supportDirectory() / logsFolder, logMaxBytes);
    auto exporting = LogArchiveExport::exportArchive(*sink, std::move(url));
    co_await std::move(exporting);
}

} // namespace kadro
