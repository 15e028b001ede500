/*
 * Registers two observers with the workspace, one for launches and one for quits, and turns each
 * Pro Tools notice into a log line. A quit is logged straight from its notice, while a launch
 * spawns a coroutine that first awaits the version. The observers stay registered from start()
 * until the destructor removes them by their tokens.
 */
#include "Kadro2PanelUI/Core/ProTools/ProToolsPresenceLogger.h"

#include "NorviProToolsKit/LiveSession/ProToolsAppIdentity.h"
#include "NorviProToolsKit/LiveSession/ProToolsVersionReader.h"

#include "KadroShared/Core/Async/TaskHandle.h"
#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Utils/WorkerPool.h"
#include "KadroShared/Core/Utils/Log.h"

namespace kadro {

namespace {

// Reads the launched application's version, its bundle on `background`, and writes the launch line.
asio::awaitable<void> presenceLogLaunch(std::weak_ptr<WorkspaceBackend> weakWorkspace,
                                        std::int32_t processIdentifier, Executor background) {
    // The workspace may have gone between the notice and this point; then there is nothing to read
    // from and no line is written.
    const auto workspace = weakWorkspace.lock();
    if (!workspace) co_return;
    const norvi::protools::ProToolsVersionReader reader(
        *workspace, [workspace](std::int32_t pid) { return workspace->bundleURL(pid); });
    auto reading = reader.runningVersion(processIdentifier, background);
    const auto version = co_await std::move(reading);
    Log::general().info("Pro Tools launched: " + (version ? version->logDescription() : "version unknown"));
}

} // namespace

ProToolsPresenceLogger::ProToolsPresenceLogger(std::shared_ptr<WorkspaceBackend> workspace,
                                               Executor background)
    : workspace_(std::move(workspace)),
      background_(background ? std::move(background) : WorkerPool::shared()) {}

ProToolsPresenceLogger::~ProToolsPresenceLogger() {
    // A launch line already spawned uses nothing of the logger, so it may still be written after
    // this.
    for (const auto token : observers_)
        workspace_->removeNoticeObserver(token);
}

void ProToolsPresenceLogger::start() {
    // The stored tokens double as the started mark; without this check a second call would log
    // each launch and quit twice.
    if (!observers_.empty()) return;
    // The observers hold the workspace and the executor, never the logger.
    std::weak_ptr<WorkspaceBackend> weakWorkspace = workspace_;
    auto background = background_;
    // The callback holds the workspace weakly because a strong pointer, kept by the workspace
    // itself, would form a cycle.
    observers_.push_back(
        workspace_->addNoticeObserver([weakWorkspace, background](const WorkspaceNotice& notice) {
            const auto& app = notice.application;
            if (notice.kind != WorkspaceNotice::Kind::launched ||
                !norvi::protools::ProToolsAppIdentity::isCandidate(app.bundleIdentifier))
                return;
            spawn(background, presenceLogLaunch(weakWorkspace, app.processIdentifier, background),
                  "Pro Tools launch line");
        }));
    observers_.push_back(workspace_->addNoticeObserver([](const WorkspaceNotice& notice) {
        const auto& id = notice.application.bundleIdentifier;
        if (notice.kind != WorkspaceNotice::Kind::terminated ||
            !norvi::protools::ProToolsAppIdentity::isCandidate(id))
            return;
        Log::general().info("Pro Tools quit (" + id + ")");
    }));
}

} // namespace kadro
