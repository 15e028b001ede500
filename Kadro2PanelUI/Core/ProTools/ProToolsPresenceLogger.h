#pragma once
// Writes one line to the general log whenever Pro Tools (release or developer build) launches, with
// its version, or quits; other applications are passed over. Launch and quit notices come from the
// workspace; each launch's version is read on a background executor, so its line may follow later lines.
#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Protocols/WorkspaceBackend.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kadro {

class ProToolsPresenceLogger {
public:
    // Versions are read on `background` (the shared worker pool when none is given).
    explicit ProToolsPresenceLogger(std::shared_ptr<WorkspaceBackend> workspace, Executor background = {});
    // Removes its observers: no line is written for notices after it is gone.
    ~ProToolsPresenceLogger();
    ProToolsPresenceLogger(const ProToolsPresenceLogger&) = delete;
    ProToolsPresenceLogger& operator=(const ProToolsPresenceLogger&) = delete;

    // Starts listening; a second call changes nothing.
    void start();

private:
    std::shared_ptr<WorkspaceBackend> workspace_;
    Executor background_;
    std::vector<std::uint64_t> observers_;
};

} // namespace kadro
