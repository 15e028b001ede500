/*
 * Keeps one event queue fed while Pro Tools comes and goes. Application notices trigger a look at
 * whether Pro Tools runs; a positive look starts the subscription loop, which forwards events from
 * the client and reconnects when its stream ends, and a look that finds it gone cancels the loop
 * and reports the quit. The coroutines hold the watcher weakly and lock it between waits, so a
 * pending wait does not keep it alive. State changes inside them run on the main executor.
 */
#include "NorviProToolsKit/Session/PTSLSessionWatcher.h"

#include "NorviProToolsKit/Envelope/PTSLLog.h"

#include "KadroShared/Core/Async/CancelToken.h"
#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Async/TaskFailureLog.h"

#include <asio/post.hpp>
#include <asio/this_coro.hpp>
#include <fmt/format.h>

namespace norvi::protools {

namespace {

asio::awaitable<bool> taskIsCancelled() {
    co_return kadro::isCancelled(co_await asio::this_coro::cancellation_state);
}

} // namespace

std::shared_ptr<PTSLSessionWatcher>
PTSLSessionWatcher::make(std::shared_ptr<PTSLClient> client, std::shared_ptr<ProToolsDetecting> detection,
                         std::shared_ptr<kadro::WorkspaceBackend> workspace, double retryInterval,
                         std::shared_ptr<kadro::Clock> clock) {
    auto watcher = std::shared_ptr<PTSLSessionWatcher>(new PTSLSessionWatcher(
        std::move(client), std::move(detection), std::move(workspace), retryInterval, std::move(clock)));
    // Needs weak_from_this(), which works once a shared pointer owns the object, so it cannot be
    // called from the constructor.
    watcher->renewEventsWhenTheReaderStops();
    return watcher;
}

// The interval is in seconds and is also kept as nanoseconds for the sleep: 1.5 becomes
// 1500000000. The producer is taken from events_, which must be constructed before it.
PTSLSessionWatcher::PTSLSessionWatcher(std::shared_ptr<PTSLClient> client,
                                       std::shared_ptr<ProToolsDetecting> detection,
                                       std::shared_ptr<kadro::WorkspaceBackend> workspace,
                                       double retryInterval, std::shared_ptr<kadro::Clock> clock)
    : continuation_(events_.producer()), client_(std::move(client)), detection_(std::move(detection)),
      workspace_(std::move(workspace)), clock_(std::move(clock)), retryInterval_(retryInterval),
      retryNanoseconds_(static_cast<std::uint64_t>(retryInterval * 1e9)) {}

PTSLSessionWatcher::~PTSLSessionWatcher() {
    continuation_.finish();
    // The tasks hold the watcher weakly and end by themselves; the notices stop here.
    for (auto token : observers_)
        workspace_->removeNoticeObserver(token);
}

// A reader that stops (cancelled while it waits, as a closed panel's monitor is) ends the queue. A new
// one takes its place on the main executor, right after that reader's cancellation, so it is there
// before the events of a start() that followed the stop arrive.
void PTSLSessionWatcher::renewEventsWhenTheReaderStops() {
    std::weak_ptr<PTSLSessionWatcher> weak = weak_from_this();
    continuation_.onTermination([weak](kadro::QueueTermination why) {
        // Just a reader's cancellation calls for a new queue; after any other ending the finished
        // queue stays.
        if (why != kadro::QueueTermination::cancelled) return;
        asio::post(kadro::MainExecutor::get(), [weak] {
            auto self = weak.lock();
            if (!self) return;
            self->events_ = kadro::AsyncQueue<ProToolsSessionEvent>();
            self->continuation_ = self->events_.producer();
            // The callback belongs to the old queue's producer, so the new one needs its own or a
            // second cancelled reader would not be noticed.
            self->renewEventsWhenTheReaderStops();
        });
    });
}

void PTSLSessionWatcher::start() {
    // A second start() without a stop() between them does nothing, so observers are not registered
    // twice.
    if (started_) return;
    started_ = true;
    std::weak_ptr<PTSLSessionWatcher> weak = weak_from_this();
    // Any application's launch or quit: look again, on the main executor.
    auto onNotice = [weak](const kadro::WorkspaceNotice&) {
        asio::post(kadro::MainExecutor::get(), [weak] {
            if (auto self = weak.lock()) self->syncToProToolsState();
        });
    };
    // One observer hears both launches and quits.
    observers_.push_back(workspace_->addNoticeObserver(onNotice));
    // Pro Tools may already be running, in which case no launch notice would come; the first look
    // is made at once.
    syncToProToolsState();
}

// Leaves the queue open, so a reader keeps waiting and can go on after a new start().
// proToolsWasRunning_ is kept too: if Pro Tools quits while the watcher is stopped, the first look
// after start() still reports the quit.
void PTSLSessionWatcher::stop() {
    if (streamTask_) streamTask_->cancel();
    streamTask_.reset();
    if (syncTask_) syncTask_->cancel();
    syncTask_.reset();
    // Makes the number of any look in progress stale, so one that has already passed its wait
    // cannot change state after the stop.
    ++looks_;
    for (auto token : observers_)
        workspace_->removeNoticeObserver(token);
    observers_.clear();
    started_ = false;
}

// The newest look wins. If look 4 is waiting when a notice arrives, it is cancelled and look 5
// starts; should 4 still finish, its number no longer matches and its answer is dropped.
void PTSLSessionWatcher::syncToProToolsState() {
    if (syncTask_) syncTask_->cancel();
    syncTask_ = kadro::spawn(kadro::MainExecutor::get(), sync(weak_from_this(), ++looks_), "session watcher check");
}

asio::awaitable<void> PTSLSessionWatcher::sync(std::weak_ptr<PTSLSessionWatcher> watcher, std::uint64_t look) {
    // The detector is held by itself during the wait, so the watcher can be destroyed meanwhile.
    std::shared_ptr<ProToolsDetecting> detection;
    if (auto self = watcher.lock()) detection = self->detection_;
    if (!detection) co_return;
    auto asking = detection->isProToolsRunning();
    const bool running = co_await std::move(asking);
    const bool cancelled = co_await taskIsCancelled();
    auto self = watcher.lock();
    if (cancelled || !self || self->looks_ != look) co_return;
    // Stores the new state and yields the old one, so the quit is pushed on the change from
    // running to not running and not again on later looks.
    const bool was = std::exchange(self->proToolsWasRunning_, running);
    if (running) {
        self->openStreamIfNeeded();
    } else if (was) {
        if (self->streamTask_) self->streamTask_->cancel();
        self->streamTask_.reset();
        self->continuation_.push(ProToolsSessionEvent::proToolsQuit);
    }
}

void PTSLSessionWatcher::openStreamIfNeeded() {
    // A set task means a loop is already at work, so repeated looks while Pro Tools runs do not
    // open a second subscription.
    if (streamTask_) return;
    streamTask_ = kadro::spawn(kadro::MainExecutor::get(), subscriptionLoop(weak_from_this()),
                               "session event subscription");
}

asio::awaitable<void> PTSLSessionWatcher::subscriptionLoop(std::weak_ptr<PTSLSessionWatcher> watcher) {
    std::int64_t attempt = 0;
    for (;;) {
        const bool cancelled = co_await taskIsCancelled();
        if (cancelled) co_return;
        auto self = watcher.lock();
        if (!self) co_return;
        PTSLLog::debug(fmt::format("watcher: opening event subscription (attempt {})", ++attempt));
        auto stream = self->client_->sessionEventStream();
        auto detection = self->detection_;
        auto clock = self->clock_;
        const auto interval = self->retryInterval_;
        const auto pause = kadro::Duration(static_cast<kadro::Duration::rep>(self->retryNanoseconds_));
        // Everything needed during the waits has been copied out. Holding the watcher any longer
        // would keep its destructor from running while the stream is silent.
        self.reset(); // held only between waits

        std::exception_ptr failure;
        try {
            for (;;) {
                auto next = stream.next();
                const auto event = co_await std::move(next);
                // An empty result means the stream ended without an error; it is retried just like
                // a failed one.
                if (!event) break;
                PTSLLog::debug(std::string("watcher: event received → ") + caseName(*event));
                // A successful subscription restarts the count, so the next reconnect is logged as
                // attempt 1.
                if (*event == ProToolsSessionEvent::subscribed) attempt = 0;
                auto current = watcher.lock();
                if (!current) co_return;
                current->continuation_.push(*event);
            }
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure)
            PTSLLog::debug(fmt::format("watcher: event stream attempt {} failed → {} — retrying in {:f}s",
                                       attempt, kadro::describeFailure(failure), interval));
        else
            PTSLLog::debug("watcher: event stream finished (no error) — retrying");

        // A stream that ends may mean that Pro Tools quit. If it still runs, the loop pauses and
        // subscribes again; if not, the loop ends and leaves the quit event to sync().
        auto asking = detection->isProToolsRunning();
        const bool running = co_await std::move(asking);
        if (!running) {
            // Checked before the task is cleared: after a cancellation streamTask_ may already
            // hold a newer loop, and resetting it would drop that one.
            const bool stopped = co_await taskIsCancelled();
            if (stopped) co_return;
            // Clears the way for openStreamIfNeeded() to start a new loop at the next launch.
            if (auto current = watcher.lock()) current->streamTask_.reset();
            co_return;
        }
        // The pause has the same length after each attempt, however many have failed.
        auto sleeping = clock->sleep(pause);
        co_await std::move(sleeping);
        const bool stopped = co_await taskIsCancelled();
        if (stopped) co_return;
    }
}

} // namespace norvi::protools
