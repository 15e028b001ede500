#pragma once
#include "NorviProToolsKit/Client/PTSLClient.h"
#include "NorviProToolsKit/Protocols/ProToolsDetecting.h"
#include "NorviProToolsKit/Protocols/ProToolsSessionWatching.h"

#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Async/TaskHandle.h"
#include "KadroShared/Core/Protocols/WorkspaceBackend.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace norvi::protools {

// Keeps one session event subscription open while Pro Tools runs, opens it again `retryInterval` after
// it fails or ends, and reports `proToolsQuit` when Pro Tools goes. Launch and quit notices of the
// workspace make it look again whether Pro Tools runs. Its state lives on the main executor: start(),
// stop() and the release happen there.
class PTSLSessionWatcher final : public ProToolsSessionWatching,
                                 public std::enable_shared_from_this<PTSLSessionWatcher> {
public:
    // `retryInterval` in seconds: finite, at least 0.
    static std::shared_ptr<PTSLSessionWatcher> make(std::shared_ptr<PTSLClient> client,
                                                    std::shared_ptr<ProToolsDetecting> detection,
                                                    std::shared_ptr<kadro::WorkspaceBackend> workspace,
                                                    double retryInterval,
                                                    std::shared_ptr<kadro::Clock> clock);
    ~PTSLSessionWatcher() override;

    kadro::AsyncQueue<ProToolsSessionEvent>& events() override { return events_; }
    // A second call while started does nothing.
    void start() override;
    // The event stream stays open; start() may follow.
    void stop() override;

private:
    struct Token {};
    PTSLSessionWatcher(std::shared_ptr<PTSLClient> client, std::shared_ptr<ProToolsDetecting> detection,
                       std::shared_ptr<kadro::WorkspaceBackend> workspace, double retryInterval,
                       std::shared_ptr<kadro::Clock> clock);

    void renewEventsWhenTheReaderStops();
    void syncToProToolsState();
    void openStreamIfNeeded();
    // Acts on the answer only while it is the newest look (`look`) of a started watcher: a look
    // cancelled before it ran can answer before it sees its cancellation.
    static asio::awaitable<void> sync(std::weak_ptr<PTSLSessionWatcher> watcher, std::uint64_t look);
    static asio::awaitable<void> subscriptionLoop(std::weak_ptr<PTSLSessionWatcher> watcher);

    kadro::AsyncQueue<ProToolsSessionEvent> events_;
    kadro::AsyncQueue<ProToolsSessionEvent>::Producer continuation_;
    std::shared_ptr<PTSLClient> client_;
    std::shared_ptr<ProToolsDetecting> detection_;
    std::shared_ptr<kadro::WorkspaceBackend> workspace_;
    std::shared_ptr<kadro::Clock> clock_;
    double retryInterval_;
    std::uint64_t retryNanoseconds_;
    std::optional<kadro::TaskHandle> streamTask_;
    std::optional<kadro::TaskHandle> syncTask_;
    std::vector<std::uint64_t> observers_;
    std::uint64_t looks_ = 0;
    bool started_ = false;
    bool proToolsWasRunning_ = false;
};

} // namespace norvi::protools
