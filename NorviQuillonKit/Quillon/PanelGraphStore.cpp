/*
 * Counts the holders of each panel instance and closes its graph once the last one has been gone
 * for the grace period. The last release starts a sleep on the worker pool, which then posts back
 * to the main executor, where the maps are changed. A retain in the meantime cancels the sleep,
 * and a drop id catches a post that was already on its way.
 */
#include "NorviQuillonKit/Quillon/PanelGraphStore.h"

#include "KadroShared/Core/Async/ContinuousClock.h"
#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Utils/WorkerPool.h"

#include <asio/post.hpp>
#include <asio/this_coro.hpp>

namespace quillon {

namespace {

// Takes its arguments by value because the coroutine outlives the call that started it.
asio::awaitable<void>
sleepThenDrop(std::shared_ptr<kadro::Clock> clock, kadro::Duration grace,
              std::weak_ptr<PanelGraphStore*> store, PanelGraphStore::Key key, std::uint64_t id,
              std::function<void(PanelGraphStore&, const PanelGraphStore::Key&, std::uint64_t)> drop) {
    co_await clock->sleep(grace);
    if (kadro::isCancelled(co_await asio::this_coro::cancellation_state)) co_return;
    // Cancelling can't recall a block already posted, so the block checks again on the main
    // executor that the store lives and the id still matches.
    asio::post(kadro::MainExecutor::get(), [store, key, id, drop] {
        if (auto alive = store.lock()) drop(**alive, key, id);
    });
}

} // namespace

PanelGraphStore& PanelGraphStore::shared() {
    static auto* store = new PanelGraphStore; // never destroyed
    return *store;
}

// self_ is a cell holding this store's address. Pending drops keep it weakly, so their lock()
// fails once the store is gone.
PanelGraphStore::PanelGraphStore()
    : clock_(kadro::ContinuousClock::shared()), self_(std::make_shared<PanelGraphStore*>(this)) {}

PanelGraphStore::~PanelGraphStore() {
    for (auto& [key, pending] : pendingDrops_)
        pending.task.cancel();
}

// Affects later releases only; a sleep already started keeps its own clock.
void PanelGraphStore::useClock(std::shared_ptr<kadro::Clock> clock) {
    clock_ = std::move(clock);
}

void PanelGraphStore::requireMain() {
    kadro::MainExecutor::require("the panel graph store");
}

std::shared_ptr<PanelGraph> PanelGraphStore::find(const Key& key) const {
    requireMain();
    const auto it = graphs_.find(key);
    return it == graphs_.end() ? nullptr : it->second;
}

void PanelGraphStore::store(const Key& key, std::shared_ptr<PanelGraph> graph) {
    graphs_[key] = std::move(graph);
}

void PanelGraphStore::retain(const Key& key) {
    requireMain();
    // The entry must go as well as the task, since a drop already posted looks for it.
    if (const auto it = pendingDrops_.find(key); it != pendingDrops_.end()) {
        it->second.task.cancel();
        pendingDrops_.erase(it);
    }
    ++holders_[key];
}

// With two holders, the first release lowers the count to 1 and the second erases the entry and
// starts the grace period. A release without a holder does nothing.
void PanelGraphStore::release(const Key& key, kadro::Duration gracePeriod) {
    requireMain();
    const auto it = holders_.find(key);
    if (it == holders_.end()) return;
    if (it->second > 1) {
        --it->second;
        return;
    }
    holders_.erase(it);
    // A zero or negative grace period closes the graph before this call returns.
    if (gracePeriod <= kadro::Duration::zero()) {
        drop(key);
        return;
    }
    if (const auto pending = pendingDrops_.find(key); pending != pendingDrops_.end())
        pending->second.task.cancel();
    // Ids are not reused, so a late drop from an earlier release can't be taken for this one.
    const auto id = nextDropID_++;
    auto task = kadro::spawn(kadro::WorkerPool::shared(),
                             sleepThenDrop(clock_, gracePeriod, self_, key, id,
                                           [](PanelGraphStore& store, const Key& k, std::uint64_t i) {
                                               store.dropIfStillPending(k, i);
                                           }),
                             "panel graph drop");
    pendingDrops_.insert_or_assign(key, PendingDrop{id, std::move(task)});
}

int PanelGraphStore::holders(const Key& key) const {
    const auto it = holders_.find(key);
    return it == holders_.end() ? 0 : it->second;
}

void PanelGraphStore::dropIfStillPending(const Key& key, std::uint64_t id) {
    const auto it = pendingDrops_.find(key);
    if (it == pendingDrops_.end() || it->second.id != id) return; // retained again, or a newer release
    pendingDrops_.erase(it);
    drop(key);
}

void PanelGraphStore::drop(const Key& key) {
    const auto it = graphs_.find(key);
    if (it == graphs_.end()) return;
    // Taken out of the map before the callback, so a panelDidClose that calls back into the store
    // no longer finds this graph.
    auto graph = std::move(it->second);
    graphs_.erase(it);
    graph->panelDidClose();
}

} // namespace quillon
