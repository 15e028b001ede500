// Coalesced lane appending of MultiTrackEngine.
#include "NorviEditorEngine/Core/Engine/MultiTrackEngine.h"

#include "NorviEditorEngine/Core/Engine/LaneNames.h"
#include "NorviEditorEngine/Core/Engine/MainWaitList.h"

#include <algorithm>
#include <chrono>

namespace norvi::editor {

// Shared by the flush and the appends waiting for it, so it outlives the engine's own pointer,
// which is reset before publication.
struct MultiTrackEngine::PendingFlush {
    bool isPublished = false;
    MainWaitList published;
};

namespace {

constexpr auto firstAppendPause = std::chrono::milliseconds(10);
constexpr auto furtherAppendPause = std::chrono::milliseconds(40);
// The limit applies to the start of a pause: one begun just before 300 ms still runs its 40 ms, so
// gathering can last about 340 ms.
constexpr auto appendGathering = std::chrono::nanoseconds(299'999'999); // no new pause begins after this

} // namespace

// Queues the lanes and returns once their batch is published. The first caller starts the flush;
// later ones join the same batch until the flush takes the queue.
asio::awaitable<void> MultiTrackEngine::appendCoalescing(std::vector<Track> lanes) {
    pendingAppends_.insert(pendingAppends_.end(), std::make_move_iterator(lanes.begin()),
                           std::make_move_iterator(lanes.end()));
    const bool starts = !pendingFlush_;
    if (starts) pendingFlush_ = std::make_shared<PendingFlush>();
    const auto batch = pendingFlush_;
    // The flush may run at once, up to its first real pause.
    if (starts) kadro::spawn(runtime_.main, flush(Weak(life_), batch, runtime_.clock), "lane append");
    // A flush that has already finished has resumed its waiters, so waiting now would never end.
    if (batch->isPublished) co_return;
    auto published = batch->published.wait();
    co_await std::move(published);
}

asio::awaitable<void> MultiTrackEngine::flush(Weak weak, std::shared_ptr<PendingFlush> batch,
                                              std::shared_ptr<kadro::Clock> clock) {
    const auto start = clock->now();
    // Locks the engine only for the count, so no pause holds on to it; nothing is returned once it
    // is gone.
    const auto waiting = [&weak]() -> std::optional<std::size_t> {
        const auto life = weak.lock();
        return life ? std::optional(life->engine->pendingAppends_.size()) : std::nullopt;
    };
    if (auto noted = waiting()) {
        co_await clock->sleep(firstAppendPause);
        // Gathering goes on while the queue keeps changing. If 1 lane is queued at first, 3 after
        // 10 ms and still 3 after 50 ms, the batch is published then.
        for (auto now = waiting(); now && *now != *noted && clock->now() - start <= appendGathering;
             now = waiting()) {
            noted = now;
            co_await clock->sleep(furtherAppendPause);
        }
    }
    const auto life = weak.lock();
    if (!life) co_return; // the engine is gone, and with it whoever waits for this batch
    MultiTrackEngine& engine = *life->engine;
    auto lanes = std::exchange(engine.pendingAppends_, {});
    // Queue and batch are detached before publishing, so an append triggered by a subscriber
    // starts a new batch.
    engine.pendingFlush_.reset();
    if (!lanes.empty()) engine.publishBatch(std::move(lanes));
    batch->isPublished = true;
    batch->published.resumeAll();
}

// Names are made unique against the existing lanes and the batch's earlier ones: with "Take 7"
// present, two more lanes of that name become "Take 8" and "Take 9".
void MultiTrackEngine::publishBatch(std::vector<Track> batch) {
    const auto base = std::int64_t(tracks().size());
    std::unordered_set<std::string> taken;
    for (const auto& track : tracks())
        taken.insert(LaneNames::nameKey(track.name));
    for (std::size_t i = 0; i < batch.size(); ++i) {
        batch[i].name = LaneNames::uniqueTrackName(batch[i].name, taken);
        taken.insert(LaneNames::nameKey(batch[i].name));
        // Continues the numbering, so three existing lanes and two new ones give indexes 3 and 4
        // and no renumbering is needed afterwards.
        batch[i].index = base + std::int64_t(i);
    }
    auto next = tracks();
    next.insert(next.end(), std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()));
    assignTracks(std::move(next));
    handOverLanes();
    scheduleAutomaticTempoDetection();
}

} // namespace norvi::editor
