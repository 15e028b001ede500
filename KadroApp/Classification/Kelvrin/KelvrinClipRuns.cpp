/*
 * Runs child coroutines on a strand and hands their results to one waiting caller in the order
 * they end. A child that ends either wakes the parked caller or queues its result, and next()
 * parks only when the queue is empty. Both sides decide under the same mutex, so no result falls
 * between the two. The completion handlers share the state, which therefore outlives the owning
 * object while children still run.
 */
#include "KadroApp/Classification/Kelvrin/KelvrinClipRuns.h"

#include "KadroShared/Core/Async/SuspendWith.h"

#include <asio/bind_cancellation_slot.hpp>
#include <asio/cancellation_signal.hpp>
#include <asio/co_spawn.hpp>
#include <asio/post.hpp>

#include <deque>
#include <map>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace kadro {

struct KelvrinClipRuns::State {
    std::mutex mutex;
    std::deque<Result> finished;
    // Room for one caller: a second next() begun while the first waits would overwrite its
    // resumer.
    std::optional<Resumer<Result>> waiter;
    std::map<std::uint64_t, std::shared_ptr<asio::cancellation_signal>> running;
    std::uint64_t nextId = 0;

    void ended(std::uint64_t id, Result result) {
        std::unique_lock lock(mutex);
        running.erase(id);
        // Taken out under the lock, so that of two children ending together only one resumes the
        // caller and the other queues its result.
        auto parked = std::exchange(waiter, std::nullopt);
        if (!parked) {
            finished.push_back(std::move(result));
            return;
        }
        lock.unlock();
        parked->value(std::move(result));
    }

    // Emitted on the strand, where the children run.
    void cancelRunning(const Strand& strand) {
        // Copies of the shared pointers keep the signals alive until the posted emit runs, even if
        // a child ends and erases its entry first.
        std::vector<std::shared_ptr<asio::cancellation_signal>> signals;
        {
            std::lock_guard lock(mutex);
            for (const auto& [id, signal] : running)
                signals.push_back(signal);
        }
        asio::post(strand, [signals] {
            for (const auto& signal : signals)
                signal->emit(asio::cancellation_type::terminal);
        });
    }
};

KelvrinClipRuns::KelvrinClipRuns(Strand strand)
    : strand_(std::move(strand)), state_(std::make_shared<State>()) {}

KelvrinClipRuns::~KelvrinClipRuns() {
    state_->cancelRunning(strand_);
}

void KelvrinClipRuns::start(asio::awaitable<Result> child) {
    auto signal = std::make_shared<asio::cancellation_signal>();
    std::uint64_t id;
    {
        std::lock_guard lock(state_->mutex);
        id = state_->nextId++;
        state_->running.emplace(id, signal);
    }
    ++outstanding_;
    auto done = [state = state_, signal, id](std::exception_ptr, Result result) {
        state->ended(id, std::move(result));
    };
    asio::co_spawn(strand_, std::move(child), asio::bind_cancellation_slot(signal->slot(), std::move(done)));
}

asio::awaitable<KelvrinClipRuns::Result> KelvrinClipRuns::next() {
    if (outstanding_ == 0) throw std::logic_error("no clip is outstanding");
    // Counted as taken before the wait: with three children started and one next() suspended,
    // outstanding() already says 2.
    --outstanding_;
    auto state = state_;
    auto park = [state](Resumer<Result> resumer) {
        std::unique_lock lock(state->mutex);
        if (state->finished.empty()) {
            state->waiter = resumer;
            return;
        }
        auto result = std::move(state->finished.front());
        state->finished.pop_front();
        lock.unlock();
        resumer.value(std::move(result));
    };
    // The resumer is left alone here, since a cancelled child still goes through ended(), which
    // wakes the caller with its result.
    auto onCancel = [state, strand = strand_](const Resumer<Result>&) { state->cancelRunning(strand); };
    co_return co_await suspendWith<Result>(std::move(park), std::move(onCancel));
}

} // namespace kadro
