#pragma once
// The panel's composition root: builds, in a fixed order, every service an open panel uses over the
// graph's daemon client, and holds them for its whole life. Building sends nothing to the daemon and
// waits on nothing; only the presence logger and the session monitor start work of their own. Bound to
// the main thread: create it with make() and use it there.
#include "Kadro2PanelUI/Core/AAF/Report/AAFReportRendering.h"
#include "Kadro2PanelUI/Core/ProTools/OpenSessionClock.h"
#include "Kadro2PanelUI/Core/ProTools/ProToolsPresenceLogger.h"
#include "Kadro2PanelUI/Core/ProTools/ProToolsSessionMonitor.h"
#include "Kadro2PanelUI/Core/Services/Project/ProjectManager.h"
#include "Kadro2PanelUI/Core/Timeline/EngineAudioLoader.h"
#include "Kadro2PanelUI/Core/Timeline/EngineProjectAdapter.h"
#include "Kadro2PanelUI/Core/Timeline/TimelineInteraction.h"
#include "Kadro2PanelUI/Core/Timeline/TimelineViewport.h"
#include "Kadro2PanelUI/Core/Timeline/TransportController.h"
#include "Kadro2PanelUI/DaemonClient/KadroPanelClient.h"
#include "Kadro2PanelUI/Views/Settings/PanelTemplateLibrary.h"
#include "Kadro2PanelUI/Views/Settings/SettingsPresentation.h"
#include "Kadro2PanelUI/Views/Settings/SettingsTemplateActions.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/TrackActions.h"

#include "KadroApp/AAF/AAFSessionReading.h"
#include "KadroApp/Classification/ProjectClassifying.h"
#include "KadroApp/PTX/AudioFileConverting.h"
#include "KadroApp/Pipeline/JobRunner.h"
#include "KadroApp/Pipeline/Split/SplitSessionPreparer.h"
#include "KadroApp/ProTools/LiveProToolsSession.h"
#include "KadroApp/ProTools/ProToolsSessionLoader.h"
#include "KadroApp/ProTools/ProToolsUIAutomating.h"

#include "NorviEditorEngine/Core/Engine/MultiTrackEngine.h"
#include "NorviProToolsKit/Client/PTSLExtensionClient.h"

#include "KadroShared/Core/Managers/ObservableObject.h"
#include "KadroShared/Core/Managers/PanelTemplateRouteStore.h"
#include "KadroShared/Core/Managers/RecentAAFStore.h"
#include "KadroShared/Core/Managers/SessionDataStore.h"
#include "KadroShared/Core/Managers/SettingsManager.h"
#include "KadroShared/Core/Managers/SettingsPresetActions.h"
#include "KadroShared/Core/Protocols/PermissionsService.h"
#include "KadroShared/Core/Protocols/WorkspaceBackend.h"
#include "KadroShared/Models/Template/TemplateTrackList.h"

#include <asio/awaitable.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kadro {

class AppNavigator;
class ImportRun;

class AppContainer final : public ObservableObject {
    // The stand-in's user-interface socket: the workspace of the presence logger, the process detection
    // and the session loader. Declared first, so released last.
    std::shared_ptr<WorkspaceBackend> workspace_;

public:
    static constexpr const char* panelFolder = "Panel";
    static constexpr const char* logsFolder = "Logs";
    static constexpr std::uint64_t logMaxBytes = 5242880;
    static constexpr const char* unreadableRoutesSuffix = ".unreadable";

    // Builds the container on the main thread; its last release anywhere destroys it there.
    static std::shared_ptr<AppContainer> make(std::shared_ptr<KadroPanelClient> client);
    // Use make(). Never fails; ends with the log line "AppContainer: graph built".
    explicit AppContainer(std::shared_ptr<KadroPanelClient> client);
    ~AppContainer() override;
    AppContainer(const AppContainer&) = delete;
    AppContainer& operator=(const AppContainer&) = delete;

    // Set once by the constructor, in declaration order; never replaced.
    std::unique_ptr<ProToolsPresenceLogger> proToolsPresence;
    std::shared_ptr<AAFSessionReading> aafSessionReader;
    std::shared_ptr<ProjectClassifying> projectClassifier;
    std::shared_ptr<KadroPanelClient> panelClient;
    std::shared_ptr<norvi::protools::PTSLExtensionClient> ptslExtension;
    std::shared_ptr<ProToolsUIAutomating> proToolsUI;
    std::shared_ptr<LiveProToolsSession> proToolsSession;
    std::shared_ptr<ProToolsSessionMonitor> sessionMonitor;
    std::shared_ptr<JobRunner> jobRunner;
    std::shared_ptr<ProToolsSessionLoader> proToolsSessionLoader;
    std::shared_ptr<AudioFileConverting> audioConverter;
    std::shared_ptr<AAFReportRendering> aafReportRenderer;
    std::shared_ptr<PermissionsService> permissions;
    std::shared_ptr<ProjectManager> projectManager;
    // The import settings in force: the settings file's, with the route store's routes when it holds
    // any. Computed at every call.
    std::function<ImportSettings()> importSettings;
    std::shared_ptr<EngineAudioLoader> engineAudioLoader;
    std::shared_ptr<norvi::editor::MultiTrackEngine> timelineEngine;
    std::shared_ptr<EngineProjectAdapter> timeline;
    std::shared_ptr<TrackActions> trackActions;
    std::shared_ptr<TimelineInteraction> timelineInteraction;
    std::shared_ptr<TimelineViewport> timelineViewport;
    std::shared_ptr<TransportController> transport;
    std::shared_ptr<SessionDataStore> sessionDataStore;
    std::shared_ptr<RecentAAFStore> recentAAFs;
    std::shared_ptr<TemplateTrackList> templateTrackList;
    // The path of the template selection in force, and its track names in order; none without one.
    std::function<std::optional<std::string>()> templatePath;
    std::function<std::optional<std::vector<std::string>>()> templateTrackNames;
    std::shared_ptr<PanelTemplateLibrary> panelTemplates;
    std::shared_ptr<PanelTemplateRouteStore> panelTemplateRoutes;
    std::shared_ptr<SettingsManager> settingsManager;
    std::shared_ptr<SettingsPresentation> settingsPresentation;

    // Made on first read, the same object afterwards: a navigator on the start screen, going forward.
    AppNavigator& panelNavigator();
    // Made on first read, the same object afterwards: the import run of the processing screen.
    std::shared_ptr<ImportRun> panelImportRun();

    // Fresh bundles over the current members; building them sends nothing.
    SettingsTemplateActions settingsTemplateActions();
    SettingsPresetActions settingsPresetActions();
    // Edited routes to the route store, the rest to the settings file (which keeps its routes); then
    // the project re-sorted and the timeline rebuilt. Never fails.
    void saveSettings(const ImportSettings& settings);

    // A new preparer over the loader's remote hooks, new sessions prepared by the daemon.
    SplitSessionPreparer splitPreparer();
    // The open session's start timecode over the panel's own scripting connection; none when Pro Tools
    // does not run, no session is open, the read fails or the field is empty. Never fails.
    asio::awaitable<std::optional<std::string>> sessionStartTimecode();
    // The open session's timecode rate, with its start when that reads; none when Pro Tools does not run,
    // no session is open or the rate does not read. Never fails.
    asio::awaitable<std::optional<OpenSessionClock>> sessionClock();

    // Archives the panel's log folder into `url`; failures reach the caller unchanged.
    asio::awaitable<void> exportLogs(std::filesystem::path url);

    // The application-support folder the stores keep their files in.
    static std::filesystem::path supportDirectory();

private:
    void installRemoteHooks();
    void seedRoutes();
    void installWiring();
    void routeSavedOutputDevice();
    static asio::awaitable<void> routeOutput(std::weak_ptr<AppContainer*> container);
    void applyOutputDevice(const std::vector<AudioOutputDevice>& devices);

    std::unique_ptr<AppNavigator> navigator_;
    std::shared_ptr<ImportRun> importRun_;
    // Dropped with the container: work that ends later finds it gone.
    std::shared_ptr<AppContainer*> self_ = std::make_shared<AppContainer*>(this);
};

} // namespace kadro
