/*
 * Runs one long-lived coroutine on the main executor that reads the session once, then again after
 * each event the watcher yields. Every read attempt takes a ticket before asking the repository,
 * and a result is published only if its ticket is higher than the last published one. Cancelling
 * ends the loop, but a repository call already in flight finishes and may still publish.
 */
#include "Kadro2PanelUI/Core/ProTools/ProToolsSessionMonitor.h"

#include "KadroShared/Core/Async/CancelToken.h"
#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Utils/Log.h"

#include <asio/bind_cancellation_slot.hpp>
#include <asio/co_spawn.hpp>
#include <asio/use_awaitable.hpp>
#include <fmt/format.h>

namespace kadro {

using norvi::protools::ProToolsSessionEvent;
using norvi::protools::SessionInfo;

namespace {

void debug(const std::string& message) { Log::ptsl().debug("ProToolsSessionMonitor: " + message); }

asio::awaitable<bool> taskIsCancelled() { co_return isCancelled(co_await asio::this_coro::cancellation_state); }

} // namespace

ProToolsSessionMonitor::ProToolsSessionMonitor(std::shared_ptr<norvi::protools::SessionInfoRepository> repository,
                                               std::shared_ptr<norvi::protools::ProToolsSessionWatching> watcher,
                                               std::shared_ptr<Clock> clock, std::int64_t readinessRetries,
                                               std::uint64_t retryIntervalMs, std::uint64_t initialRetryIntervalMs)
    : repository_(std::move(repository)), watcher_(std::move(watcher)), clock_(std::move(clock)),
      readinessRetries_(readinessRetries), retryIntervalMs_(retryIntervalMs),
      initialRetryIntervalMs_(initialRetryIntervalMs) {}

ProToolsSessionMonitor::~ProToolsSessionMonitor() {
    debug("deinit (the owner must have called stopWatching())");
}

void ProToolsSessionMonitor::startWatching() {
    MainExecutor::require("ProToolsSessionMonitor");
    if (watchTask_) return;
    watcher_->start();
    watchTask_ = spawn(MainExecutor::get(), watch(weak_from_this()), "ProToolsSessionMonitor");
}

void ProToolsSessionMonitor::stopWatching() {
    MainExecutor::require("ProToolsSessionMonitor");
    if (watchTask_) watchTask_->cancel();
    // Clearing the handle is what lets a later startWatching() begin a new task.
    watchTask_.reset();
    watcher_->stop();
}

// Takes a weak pointer so that a monitor dropped before the task first runs is not kept for it.
// Once locked, `self` holds the monitor until the loop ends.
asio::awaitable<void> ProToolsSessionMonitor::watch(std::weak_ptr<ProToolsSessionMonitor> monitor) {
    auto self = monitor.lock();
    if (!self) co_return;
    debug("initial read");
    auto initial = self->read(self->readinessRetries_, self->initialRetryIntervalMs_);
    co_await std::move(initial);
    if (co_await taskIsCancelled()) co_return;
    auto& events = self->watcher_->events();
    for (;;) {
        auto next = events.next();
        auto event = co_await std::move(next);
        // The end of the event stream ends the task but leaves watchTask_ set, so watching resumes
        // only after stopWatching() and a new startWatching().
        if (!event) co_return;
        debug(std::string("watcher event → ") + caseName(*event));
        const bool gone = *event == ProToolsSessionEvent::closed || *event == ProToolsSessionEvent::proToolsQuit;
        // After a close or quit an empty answer is expected, so one attempt is enough. With the
        // default 5 retries at 1000 ms, the old session would stay published about five seconds
        // longer.
        auto reading = gone ? self->read(0, 0) : self->read(self->readinessRetries_, self->retryIntervalMs_);
        co_await std::move(reading);
        if (co_await taskIsCancelled()) co_return;
    }
}

asio::awaitable<void> ProToolsSessionMonitor::read(std::int64_t retries, std::uint64_t intervalMs) {
    for (std::int64_t attempt = 0;; ++attempt) {
        // Numbered when asked, not when answered: if read #3 returns after #4 was published,
        // publish() drops it.
        const std::uint64_t ticket = ++readTicket_;
        // A call in flight completes even when the task is cancelled meanwhile; its ticket judges it.
        const auto executor = co_await asio::this_coro::executor;
        // The empty cancellation slot keeps the task's cancellation from reaching this call.
        auto call = asio::co_spawn(executor, repository_->currentSessionInfo(),
                                   asio::bind_cancellation_slot(asio::cancellation_slot(), asio::use_awaitable));
        auto session = co_await std::move(call);
        // With 5 retries, attempts 0 to 5 make at most six reads. Only the last empty answer is
        // published; until then currentSession() keeps its former value.
        if (!session && attempt < retries) {
            auto pause = clock_->sleep(std::chrono::milliseconds(intervalMs));
            co_await std::move(pause);
            if (co_await taskIsCancelled()) co_return;
            continue;
        }
        debug("read → " + (session ? session->name : std::string("nil (no session)")));
        publish(std::move(session), ticket);
        co_return;
    }
}

void ProToolsSessionMonitor::publish(std::optional<SessionInfo> session, std::uint64_t ticket) {
    if (ticket <= publishedReadTicket_) {
        debug(fmt::format("dropped stale read #{}, #{} is newer", ticket, publishedReadTicket_));
        return;
    }
    publishedReadTicket_ = ticket;
    // Announced before the value changes, and also when the new session equals the old one.
    objectWillChange();
    currentSession_ = std::move(session);
}

} // namespace kadro
