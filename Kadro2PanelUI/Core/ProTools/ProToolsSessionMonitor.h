#pragma once
// Follows the session open in Pro Tools: reads it when started and again after each session event of
// the watcher, retrying reads that find no session (Pro Tools reports a session a while after opening
// it), and publishes each read unless a later one was published first. Bound to the main executor.
#include "Kadro2PanelUI/Core/ProTools/ProToolsSessionObserving.h"

#include "NorviProToolsKit/Protocols/ProToolsSessionWatching.h"
#include "NorviProToolsKit/Protocols/SessionInfoRepository.h"

#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Async/TaskHandle.h"

#include <cstdint>
#include <memory>

namespace kadro {

// Create it with `makeMainBound`; the owner calls stopWatching() before dropping it (the watch task
// keeps it alive).
class ProToolsSessionMonitor final : public ProToolsSessionObserving,
                                     public std::enable_shared_from_this<ProToolsSessionMonitor> {
public:
    ProToolsSessionMonitor(std::shared_ptr<norvi::protools::SessionInfoRepository> repository,
                           std::shared_ptr<norvi::protools::ProToolsSessionWatching> watcher,
                           std::shared_ptr<Clock> clock, std::int64_t readinessRetries = 5,
                           std::uint64_t retryIntervalMs = 1000, std::uint64_t initialRetryIntervalMs = 250);
    ~ProToolsSessionMonitor() override;
    ProToolsSessionMonitor(const ProToolsSessionMonitor&) = delete;
    ProToolsSessionMonitor& operator=(const ProToolsSessionMonitor&) = delete;

    const std::optional<norvi::protools::SessionInfo>& currentSession() const override { return currentSession_; }
    // Starts the watcher and the watch task; does nothing while a task handle is held.
    void startWatching() override;
    // Cancels the watch task and always stops the watcher.
    void stopWatching() override;
    // The number of the read attempt whose result `currentSession` holds; 0 before any.
    std::uint64_t publishedReadTicket() const { return publishedReadTicket_; }

private:
    static asio::awaitable<void> watch(std::weak_ptr<ProToolsSessionMonitor> monitor);
    asio::awaitable<void> read(std::int64_t retries, std::uint64_t intervalMs);
    void publish(std::optional<norvi::protools::SessionInfo> session, std::uint64_t ticket);

    std::optional<norvi::protools::SessionInfo> currentSession_;
    std::shared_ptr<norvi::protools::SessionInfoRepository> repository_;
    std::shared_ptr<norvi::protools::ProToolsSessionWatching> watcher_;
    std::shared_ptr<Clock> clock_;
    const std::int64_t readinessRetries_;
    const std::uint64_t retryIntervalMs_;
    const std::uint64_t initialRetryIntervalMs_;
    std::optional<TaskHandle> watchTask_;
    std::uint64_t readTicket_ = 0;
    std::uint64_t publishedReadTicket_ = 0;
};

} // namespace kadro
