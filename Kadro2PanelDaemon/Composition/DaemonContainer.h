#pragma once
// The daemon's composition root: builds and owns every long-lived service. Nothing connects to Pro
// Tools here; both scripting channels open on first use. Bound to the main thread.
#include "Kadro2PanelDaemon/Account/PanelAccountService.h"

#include "KadroApp/AAF/AAFTrackRenaming.h"
#include "KadroApp/Classification/Kelvrin/CoreMLAudioClassifier.h"
#include "KadroApp/Classification/ProjectClassifying.h"
#include "KadroApp/PTX/AudioFileConverting.h"
#include "KadroApp/Pipeline/JobRunner.h"
#include "KadroApp/ProTools/LiveProToolsSession.h"

#include "KadroApp/AAF/AAFSessionReading.h"
#include "KadroApp/ProTools/ProToolsUIAutomating.h"
#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Config/BundledTools.h"
#include "KadroShared/Core/Protocols/AccessibilityBackend.h"
#include "KadroShared/Core/Protocols/InputBackend.h"
#include "KadroShared/Core/Protocols/PermissionsService.h"
#include "KadroShared/Core/Protocols/WorkspaceBackend.h"
#include "KadroShared/Core/Services/Diagnostics/LogFileSink.h"

#include <cstdint>
#include <filesystem>
#include <memory>

namespace kadro {

// What the process supplies to the container; `fromEnvironment()` gives the daemon's own values.
struct DaemonContainerOptions {
    static constexpr const char* host = "127.0.0.1";
    static constexpr std::int64_t defaultPort = 31416;

    // Pro Tools' scripting port on the loopback host.
    std::int64_t ptslPort = defaultPort;
    // The accessibility, workspace and input backends; the stand-in's user-interface socket when absent.
    std::shared_ptr<AccessibilityBackend> accessibility;
    std::shared_ptr<WorkspaceBackend> workspace;
    std::shared_ptr<InputBackend> input;
    BundledTools bundledTools;
    std::filesystem::path logDirectory;
    PanelAccountServiceOptions account;
    // Every wait on Pro Tools; the continuous clock when absent.
    std::shared_ptr<Clock> clock;

    // The installed layout around the program, the default log folder, and the scripting port the
    // environment names (PTSLEndpoint::configuredPort).
    static DaemonContainerOptions fromEnvironment();
};

class DaemonContainer {
public:
    using Options = DaemonContainerOptions;
    static constexpr const char* clientLabel = "Kadro panel helper";
    static constexpr const char* knowledgeBaseFile = "audio_post_kb.json";
    // Where the knowledge base lies in the source tree, for a daemon run from a build folder.
    static constexpr const char* knowledgeBaseSource = "NorviRenameKit/Resources";
    static constexpr std::uint64_t logMaxBytes = 5242880;
    static constexpr int classifierConcurrency = 4;

    // Never fails: an unreadable knowledge base or log folder is logged and leaves a working container.
    explicit DaemonContainer(Options options = Options::fromEnvironment());
    ~DaemonContainer();
    DaemonContainer(const DaemonContainer&) = delete;
    DaemonContainer& operator=(const DaemonContainer&) = delete;

    // Set once, in this order, by the constructor.
    std::shared_ptr<PermissionsService> permissions;
    std::shared_ptr<const AAFTrackRenaming> renamer;
    std::shared_ptr<LogFileSink> logFile;
    std::unique_ptr<PanelAccountService> account;
    std::shared_ptr<WorkspaceBackend> workspace;
    std::shared_ptr<ProToolsUIAutomating> proToolsUI;
    std::shared_ptr<LiveProToolsSession> session;
    std::unique_ptr<JobRunner> runner;
    BundledTools bundledTools;
    std::shared_ptr<AAFSessionReading> reader;
    std::shared_ptr<CoreMLAudioClassifier> audioClassifier;
    std::shared_ptr<ProjectClassifying> classifier;
    std::shared_ptr<AudioFileConverting> converter;
    // The clock of the daemon's own waits on Pro Tools (session loading, split preparation).
    std::shared_ptr<Clock> clock;
};

} // namespace kadro
