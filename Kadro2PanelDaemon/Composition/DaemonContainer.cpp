/*
 * Builds the daemon's services and wires them together. Missing user-interface backends are filled
 * in first, because permissions, the automator and the log header use them. The automator then
 * feeds the Pro Tools session, on which the job runner works, and the audio classifier becomes one
 * input of the classification pipeline. Two tasks, the log header and the model load, are spawned
 * on the main executor without the constructor waiting for them; the destructor ends the load and
 * detaches the log.
 */
#include "Kadro2PanelDaemon/Composition/DaemonContainer.h"

#include "Kadro2PanelDaemon/Diagnostics/RuntimeEnvironmentReader.h"

#include "KadroApp/AAF/MorvaneSessionReader.h"
#include "KadroApp/AAF/MorvaneTrackRenamer.h"
#include "KadroApp/Automation/AXPermissions.h"
#include "KadroApp/Automation/AXProToolsUIAutomator.h"
#include "KadroApp/Automation/ProToolsAXEnvironment.h"
#include "KadroApp/Automation/StandInUIClient.h"
#include "KadroApp/Classification/NorviRenameKitRecognizer.h"
#include "KadroApp/ClassificationRun/ClassificationPipeline.h"
#include "KadroApp/PTX/FFmpegAudioConverter.h"

#include "NorviProToolsKit/Client/GRPCChannelPTSLTransport.h"
#include "NorviProToolsKit/Client/GRPCPTSLClient.h"
#include "NorviProToolsKit/Client/GRPCPTSLExtensionClient.h"
#include "NorviProToolsKit/Client/PTSLEndpoint.h"
#include "NorviProToolsKit/LiveSession/ProToolsVersionReader.h"

#include "KadroShared/Core/Async/ContinuousClock.h"
#include "KadroShared/Core/Async/MainBound.h"
#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Async/TaskHandle.h"
#include "KadroShared/Core/Utils/WorkerPool.h"
#include "KadroShared/Core/Config/AppBundle.h"
#include "KadroShared/Core/Platform/PlatformFolders.h"
#include "KadroShared/Core/Utils/Log.h"


namespace kadro {

DaemonContainerOptions DaemonContainerOptions::fromEnvironment() {
    DaemonContainerOptions options;
    options.ptslPort = norvi::protools::PTSLEndpoint::configuredPort();
    options.bundledTools = BundledTools::beside(programDirectory());
    options.logDirectory = LogFileSink::defaultDirectory();
    return options;
}

namespace {

// The three backends of the stand-in's user-interface socket, unless the options bring their own.
void fillBackends(DaemonContainerOptions& options) {
    if (options.accessibility && options.workspace && options.input) return;
    // A folder that is not safe to use: the client finds nobody there and the automation refuses.
    const auto socket = StandInUIClient::standard("[Helper] ");
    // All missing backends share one socket client, and those the caller supplied are kept.
    if (!options.accessibility) options.accessibility = socket;
    if (!options.workspace) options.workspace = socket;
    if (!options.input) options.input = socket;
}

// Reads the run's environment, then opens the log file with its header; nothing waits for it.
void startLogFile(std::shared_ptr<LogFileSink> sink, std::shared_ptr<WorkspaceBackend> workspace) {
    // The lambda captures nothing and takes its pointers as parameters: those live in the
    // coroutine's frame, while captures would vanish with the lambda when startLogFile returns.
    auto body = [](std::shared_ptr<LogFileSink> sink,
                   std::shared_ptr<WorkspaceBackend> workspace) -> asio::awaitable<void> {
        // The reader is given the object, not the pointer; the coroutine's own parameter keeps it
        // alive across the wait.
        const norvi::protools::ProToolsVersionReader proTools(*workspace);
        auto reading = RuntimeEnvironmentReader::current(AppBundle::main(), proTools, WorkerPool::shared());
        const RuntimeEnvironment environment = co_await std::move(reading);
        sink->start(environment, std::chrono::system_clock::now());
    };
    spawn(MainExecutor::get(), body(std::move(sink), std::move(workspace)), "log file header");
}

} // namespace

DaemonContainer::DaemonContainer(Options options) {
    MainExecutor::require("DaemonContainer");
    fillBackends(options);
    // One clock serves the automation, the extension client and the session policy, so a clock
    // passed in the options governs all three.
    clock = options.clock ? options.clock : ContinuousClock::shared();

    permissions = std::make_shared<AXPermissions>(options.accessibility);
    renamer = std::make_shared<MorvaneTrackRenamer>();
    logFile = makeMainBound<LogFileSink>(options.logDirectory, logMaxBytes);
    account = std::make_unique<PanelAccountService>(norvi::analytics::Analytics::shared(), options.account);
    // The sink is attached before its start runs: startLogFile only spawns that work, which first
    // waits for the environment.
    Log::attach(logFile);
    workspace = options.workspace;
    startLogFile(logFile, workspace);

    // The live environment sets the 2 s messaging time-out of every accessibility request.
    auto environment = ProToolsAXEnvironment::live(
        permissions, {options.accessibility, options.workspace, options.input, clock});
    proToolsUI = std::make_shared<AXProToolsUIAutomator>(std::move(environment));

    const std::string host = Options::host;
    auto kit = norvi::protools::GRPCPTSLClient::make(
        host, options.ptslPort,
        std::make_unique<norvi::protools::GRPCChannelPTSLTransport>(host, options.ptslPort), clientLabel,
        norvi::protools::PTSLHeaderVersion::current());
    auto raw = std::make_shared<norvi::protools::GRPCPTSLExtensionClient>(host, options.ptslPort, clock);
    session = LiveProToolsSession::make(std::move(kit), std::move(raw), proToolsUI,
                                        LiveProToolsSession::Policy::standard(clock));
    // The runner is given the session by reference, so it must not be used once the session is
    // gone or replaced.
    runner = std::make_unique<JobRunner>(*session);

    bundledTools = options.bundledTools;
    reader = std::make_shared<MorvaneSessionReader>(bundledTools);
    audioClassifier =
        std::make_shared<CoreMLAudioClassifier>(WorkerPool::shared(), bundledTools, classifierConcurrency);
    // As with the log header, the pointer travels as a parameter. The task's own share keeps the
    // classifier alive even if the container lets go of it, so releasing the member would not end
    // a running load.
    auto prewarm = [](std::shared_ptr<CoreMLAudioClassifier> classifier) -> asio::awaitable<void> {
        co_await classifier->prewarm();
    };
    spawn(MainExecutor::get(), prewarm(audioClassifier), "audio model pre-load");
    auto recognizer =
        std::make_shared<NorviRenameKitRecognizer>(bundledTools.resource(knowledgeBaseFile, knowledgeBaseSource));
    // The pipeline gets a share of audioClassifier, not the pointer itself, because the destructor
    // still needs it; the recognizer has no other user here and is moved.
    classifier = std::make_shared<ClassificationPipeline>(audioClassifier, std::move(recognizer));
    converter = std::make_shared<FFmpegAudioConverter>(bundledTools, MainExecutor::get());
}

DaemonContainer::~DaemonContainer() {
    // A model load still running would outlive the process's own teardown (its digests among it).
    audioClassifier->finish();
    // Detaches only its own sink: if another was attached since, clearing it would cut that one
    // off.
    if (Log::attachedSink() == logFile) Log::attach(nullptr);
}

} // namespace kadro
