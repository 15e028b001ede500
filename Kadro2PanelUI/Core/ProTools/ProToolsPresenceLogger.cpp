#include "Kadro2PanelUI/Core/ProTools/ProToolsPresenceLogger.h"

#include "NorviProToolsKit/LiveSession/ProToolsAppIdentity.h"
#include "NorviProToolsKit/LiveSession/ProToolsVersionReader.h"

#include "KadroShared/Core/Async/WorkerPool.h"
#include "KadroShared/Core/Utils/Log.h"

#include <asio/post.hpp>

namespace kadro {

namespace {

// Reads the launched application's version and writes the launch line; blocking.
void presenceLogLaunch(WorkspaceBackend& workspace, std::int32_t processIdentifier) {
    const norvi::protools::ProToolsVersionReader reader(
        workspace, [&workspace](std::int32_t pid) { return workspace.bundleURL(pid); });
    const auto version = reader.runningVersion(processIdentifier);
    Log::general().info("Pro Tools launched: " + (version ? version->logDescription() : "version unknown"));
}

} // namespace

ProToolsPresenceLogger::ProToolsPresenceLogger(std::shared_ptr<WorkspaceBackend> workspace,
                                               Executor background)
    : workspace_(std::move(workspace)),
      background_(background ? std::move(background) : WorkerPool::shared()) {}

ProToolsPresenceLogger::~ProToolsPresenceLogger() {
    for (const auto token : observers_)
        workspace_->removeNoticeObserver(token);
}

void ProToolsPresenceLogger::start() {
    if (!observers_.empty()) return;
    // The observers hold the workspace and the executor, never the logger.
    std::weak_ptr<WorkspaceBackend> weakWorkspace = workspace_;
    auto background = background_;
    observers_.push_back(
        workspace_->addNoticeObserver([weakWorkspace, background](const WorkspaceNotice& notice) {
            const auto& app = notice.application;
            if (notice.kind != WorkspaceNotice::Kind::launched ||
                !norvi::protools::ProToolsAppIdentity::isCandidate(app.bundleIdentifier))
                return;
            asio::post(background, [weakWorkspace, pid = app.processIdentifier] {
                if (const auto workspace = weakWorkspace.lock()) presenceLogLaunch(*workspace, pid);
            });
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
