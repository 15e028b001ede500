#pragma once
// Whether Pro Tools runs, for the session watcher: the workspace is asked off the calling thread.
#include "NorviProToolsKit/Protocols/ProToolsDetecting.h"

#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Protocols/WorkspaceBackend.h"

#include <memory>

namespace kadro {

class ProToolsProcessDetection final : public norvi::protools::ProToolsDetecting {
public:
    // The workspace is asked on `background` (the shared worker pool when none is given).
    explicit ProToolsProcessDetection(std::shared_ptr<WorkspaceBackend> workspace, Executor background = {});

    // True when a release or developer build of Pro Tools runs.
    asio::awaitable<bool> isProToolsRunning() override;

private:
    std::shared_ptr<WorkspaceBackend> workspace_;
    Executor background_;
};

} // namespace kadro
