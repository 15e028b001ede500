#pragma once
// Whether Pro Tools runs, for the session watcher, as the workspace answers it.
#include "NorviProToolsKit/Protocols/ProToolsDetecting.h"

#include "KadroShared/Core/Protocols/WorkspaceBackend.h"

#include <memory>

namespace kadro {

class ProToolsProcessDetection final : public norvi::protools::ProToolsDetecting {
public:
    explicit ProToolsProcessDetection(std::shared_ptr<WorkspaceBackend> workspace);

    // True when a release or developer build of Pro Tools runs.
    asio::awaitable<bool> isProToolsRunning() override;

private:
    std::shared_ptr<WorkspaceBackend> workspace_;
};

} // namespace kadro
