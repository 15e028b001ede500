/*
 * Answers by passing the held workspace to ProToolsAppIdentity::isRunning and awaiting the result;
 * nothing is cached here, so each call asks again.
 */
#include "Kadro2PanelUI/Core/ProTools/ProToolsProcessDetection.h"

#include "NorviProToolsKit/LiveSession/ProToolsAppIdentity.h"

namespace kadro {

ProToolsProcessDetection::ProToolsProcessDetection(std::shared_ptr<WorkspaceBackend> workspace)
    : workspace_(std::move(workspace)) {}

asio::awaitable<bool> ProToolsProcessDetection::isProToolsRunning() {
    auto asking = norvi::protools::ProToolsAppIdentity::isRunning(*workspace_);
    co_return co_await std::move(asking);
}

} // namespace kadro
