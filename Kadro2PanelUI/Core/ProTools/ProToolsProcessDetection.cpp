#include "Kadro2PanelUI/Core/ProTools/ProToolsProcessDetection.h"

#include "NorviProToolsKit/LiveSession/ProToolsAppIdentity.h"

#include "KadroShared/Core/Async/RunOn.h"
#include "KadroShared/Core/Async/WorkerPool.h"

namespace kadro {

ProToolsProcessDetection::ProToolsProcessDetection(std::shared_ptr<WorkspaceBackend> workspace,
                                                   Executor background)
    : workspace_(std::move(workspace)),
      background_(background ? std::move(background) : WorkerPool::shared()) {}

asio::awaitable<bool> ProToolsProcessDetection::isProToolsRunning() {
    auto workspace = workspace_;
    auto asking = runOn(background_, [workspace] {
        return norvi::protools::ProToolsAppIdentity::runningApplication(*workspace).has_value();
    });
    co_return co_await std::move(asking);
}

} // namespace kadro
