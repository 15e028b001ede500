#pragma once
// The composition root's requests to the daemon: a job run and its stop, opening a session, readiness,
// split preparation, the template from the open session and the running job. Each is one request through the client,
// which sets its `error` text on every failure and rethrows it. Main thread.
#include "Kadro2PanelUI/DaemonClient/KadroPanelClient.h"
#include "Kadro2PanelUI/Views/Settings/PanelTemplateLibrary.h"

#include "KadroApp/Pipeline/JobRunner.h"

#include "KadroShared/Models/Jobs/ProToolsSessionIdentity.h"
#include "KadroShared/Models/Panel/PanelCutJob.h"
#include "KadroShared/Models/Panel/PanelJobStatus.h"
#include "KadroShared/Models/Splitter/SplitOutput.h"

#include <asio/awaitable.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kadro {

struct AppContainerRemoteCalls {
    AppContainerRemoteCalls() = delete;

    // Command 0x03; each decodable progress report goes to `progress`.
    static asio::awaitable<ImportOutcome> runJob(std::shared_ptr<KadroPanelClient> client, ImportJob job,
                                                 JobRunner::ProgressCallback progress);
    // Command 0x04 with the runner's current job id, in a task of its own; nothing without a runner or a
    // job. Returns at once; the answer is dropped.
    static void stopJob(std::shared_ptr<KadroPanelClient> client, const std::weak_ptr<JobRunner>& runner);
    // Holds the runner's current job before its next gesture, or lets it go on; nothing without a job.
    static void holdJob(std::shared_ptr<KadroPanelClient> client, const std::weak_ptr<JobRunner>& runner, bool held);
    // Command 0x12 with the session file's path. A refusal carrying one of the loader's messages (the
    // session did not open, Pro Tools is not installed or did not start) is thrown as that loader error.
    static asio::awaitable<void> openSession(std::shared_ptr<KadroPanelClient> client, std::filesystem::path session);
    // Command 0x13; a refusal saying Pro Tools is not installed or did not start is thrown as that
    // loader error.
    static asio::awaitable<void> ensureReady(std::shared_ptr<KadroPanelClient> client);
    // Command 0x14 with the output unchanged; answers the session the daemon prepared.
    static asio::awaitable<ProToolsSessionIdentity> prepareSplit(std::shared_ptr<KadroPanelClient> client,
                                                                 SplitOutput output, std::int64_t sampleRate);
    // Command 0x1b: the daemon's running job, whichever panel started it.
    static asio::awaitable<PanelJobStatus> jobStatus(std::shared_ptr<KadroPanelClient> client);
    // What a job an earlier helper cut off left: looked at, removed or kept.
    static asio::awaitable<PanelCutJobReply> cutJob(std::shared_ptr<KadroPanelClient> client,
                                                    PanelCutJobRequest request);
    // Command 0x1d with the folders of audio the panel no longer plays, in a task of its own; nothing
    // for none. Returns at once; the answer is dropped.
    static void releaseAudio(std::shared_ptr<KadroPanelClient> client, std::vector<std::filesystem::path> folders);
    // Command 0x15 with an empty path; the library then uses the reply's session and tracks. Answers
    // the reply's path.
    static asio::awaitable<std::string> templateFromSession(std::shared_ptr<KadroPanelClient> client,
                                                            std::shared_ptr<PanelTemplateLibrary> templates);
};

} // namespace kadro
