/*
 * Answers a lane's request from held tiles, falling back from an exact tile to one of another zoom
 * that still covers the view, then to a coarse tile reduced on the spot. Missing exact tiles are
 * reduced on a build queue and posted back to completeRebuild(), which stores them and calls
 * onTileReady_. pending_ decides which deliveries still count. Storage leaving the cache passes
 * through retire(), which holds it back while a frame reads its buffer.
 */
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformTileCache.h"

#include "KadroShared/Core/Async/MainExecutor.h"
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformColumnReduction.h"

#include <asio/post.hpp>

#include <algorithm>
#include <cstring>

namespace norvi::editor {

WaveformTileCache::Counters& WaveformTileCache::Counters::operator+=(const Counters& o) {
    coldMisses += o.coldMisses;
    exactReplacements += o.exactReplacements;
    fallbackFailures += o.fallbackFailures;
    visibleBehindWarmup += o.visibleBehindWarmup;
    return *this;
}

WaveformTileCache::WaveformTileCache(WaveformColdFallbackPolicy::Configuration coldFallback,
                                     std::function<void()> onTileReady)
    : WaveformTileCache(coldFallback, std::move(onTileReady),
                        std::make_shared<PoolTileBuildQueue>(), std::make_shared<PoolTileBuildQueue>()) {}

WaveformTileCache::WaveformTileCache(WaveformColdFallbackPolicy::Configuration coldFallback,
                                     std::function<void()> onTileReady,
                                     std::shared_ptr<TileBuildQueue> visibleQueue,
                                     std::shared_ptr<TileBuildQueue> warmupQueue)
    : visibleQueue_(std::move(visibleQueue)), warmupQueue_(std::move(warmupQueue)),
      onTileReady_(std::move(onTileReady)), coldFallback_(coldFallback),
      self_(std::make_shared<WaveformTileCache*>(this)) {}

void WaveformTileCache::touch(Entry& entry) {
    entry.lastUsedFrame = ++accessCounter;
}

std::optional<WaveformTileCache::Resolved>
WaveformTileCache::tile(const WaveformOverlayFrameBuilder::LaneRequest& request, const PeakPyramid& pyramid,
                        std::int64_t lower, std::int64_t upper, std::int64_t offset, double zoom,
                        int& budget) {
    const TileKey key{request.clipID, request.channel};
    auto found = entries_.find(key);
    Entry* entry = found == entries_.end() ? nullptr : &found->second;
    const bool sameSource = entry && entry->sourceSampleOffset == offset;
    // Zooms are compared as exact doubles, and the held range must contain the half-open range
    // lower to upper. A tile with first column 100 and 50 columns covers 110 to 150 but not 110 to
    // 151.
    const bool exact = sameSource && entry->descriptor.samplesPerPixel == zoom &&
                       lower >= entry->descriptor.firstColumn &&
                       entry->descriptor.firstColumn + entry->descriptor.columnCount >= upper;
    bool staleUsable = false;
    if (sameSource && entry->descriptor.samplesPerPixel > 0) {
        // Column c at the current zoom starts at source frame c * zoom, which is column c * r of
        // the held tile. With zoom 200 and a held tile at 100, r is 2, so visible columns 10 to 20
        // need held columns 20 to 40.
        const double r = zoom / entry->descriptor.samplesPerPixel;
        staleUsable =
            double(lower) * r >= double(entry->descriptor.firstColumn) &&
            double(entry->descriptor.firstColumn + entry->descriptor.columnCount) >= double(upper) * r;
    }
    // Answering renews the tile's place in the eviction order; a cold-fallback tile is reported as
    // coarse whichever test it passed.
    auto answer = [&](Resolved::Quality quality) {
        touch(*entry);
        return Resolved{entry->descriptor, entry->storage->buffer,
                        entry->isCoarse ? Resolved::Quality::coarse : quality};
    };
    if (exact) return answer(Resolved::Quality::exact);
    // With the budget spent, a lane with a stale tile keeps it and queues nothing; a lane with no
    // usable tile still goes on to schedule its build.
    if (budget <= 0 && staleUsable) return answer(Resolved::Quality::stale);
    const bool includeRMS = (request.flags & WaveformWaveInstance::fullModeFlag) != 0;
    // A request that matches a build already pending queues nothing and costs no budget, and the
    // budget is not taken below zero here.
    if (scheduleRebuild(key, request.descriptor, pyramid, offset, includeRMS, BuildPriority::visible) &&
        budget > 0)
        --budget;
    if (staleUsable) return answer(Resolved::Quality::stale);
    ++counters.coldMisses;
    if (!coldFallback_.isEnabled) return std::nullopt;
    return coldFallbackTile(key, pyramid, lower, upper, offset, zoom, includeRMS);
}

// Reduces a coarse tile at once on the calling thread and stores it, so later frames can reuse it
// until the exact build arrives.
std::optional<WaveformTileCache::Resolved>
WaveformTileCache::coldFallbackTile(const TileKey& key, const PeakPyramid& pyramid, std::int64_t lower,
                                    std::int64_t upper, std::int64_t offset, double zoom, bool includeRMS) {
    const auto coarse = WaveformColdFallbackPolicy::coarseTile(lower, upper, zoom);
    if (!coarse) {
        ++counters.fallbackFailures;
        return std::nullopt;
    }
    WaveformTileDescriptor descriptor{key.clipID, key.channel, coarse->firstColumn, coarse->columnCount,
                                      coarse->samplesPerPixel};
    auto storage = allocator_.makeStorage(coarse->columnCount);
    const auto columns = WaveformColumnReduction::columns(descriptor, pyramid, offset, includeRMS);
    // The unused storage goes straight back to the allocator without retire(), because no frame
    // has seen its buffer.
    if (columns.empty()) {
        allocator_.recycle(std::move(storage));
        ++counters.fallbackFailures;
        return std::nullopt;
    }
    std::memcpy(storage->pointer, columns.data(), columns.size() * sizeof(WaveformColumn));
    descriptor.columnCount = std::int64_t(columns.size());
    const TileBuffer buffer = storage->buffer;
    store(key, Entry{descriptor, std::move(storage), offset, 0, true, 0});
    return Resolved{descriptor, buffer, Resolved::Quality::coarse};
}

// The old tile is removed first so that its bytes leave liveBytes_ before the new ones are added.
// The new entry gets the highest stamp, which puts it last in line for eviction.
void WaveformTileCache::store(const TileKey& key, Entry entry) {
    ++accessCounter;
    removeEntry(key);
    entry.byteSize = entry.storage->byteSize();
    entry.lastUsedFrame = accessCounter;
    liveBytes_ += entry.byteSize;
    entries_[key] = std::move(entry);
    enforceByteBudget();
}

void WaveformTileCache::removeEntry(const TileKey& key) {
    auto found = entries_.find(key);
    if (found == entries_.end()) return;
    liveBytes_ -= found->second.byteSize;
    auto storage = std::move(found->second.storage);
    entries_.erase(found);
    retire(std::move(storage));
}

// Evicts the least recently used tiles until the total fits, but keeps the last entry even when it
// alone exceeds the budget.
void WaveformTileCache::enforceByteBudget() {
    if (liveBytes_ <= byteBudget) return;
    std::vector<std::pair<std::int64_t, TileKey>> order;
    order.reserve(entries_.size());
    for (const auto& [key, entry] : entries_)
        order.emplace_back(entry.lastUsedFrame, key);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [stamp, key] : order) {
        if (liveBytes_ <= byteBudget || entries_.size() < 2) break;
        removeEntry(key);
    }
}

// Storage whose buffer a submitted frame still reads waits for the last completion, since reusing
// it earlier could overwrite columns being drawn.
void WaveformTileCache::retire(std::shared_ptr<BufferStorage> storage) {
    const void* id = storage->buffer.get();
    if (auto count = submittedBufferCounts_.find(id);
        count != submittedBufferCounts_.end() && count->second > 0) {
        if (pendingRecycles_.count(id)) return;
        // Storage that would push the waiting total past the limit is let go instead of kept for
        // reuse. With 7 MiB waiting, 1 MiB more still fits, while 2 MiB does not.
        if (pendingRecycleBytes_ + storage->byteSize() > maxPendingRecycleBytes) return;
        pendingRecycleBytes_ += storage->byteSize();
        pendingRecycles_[id] = std::move(storage);
        return;
    }
    allocator_.recycle(std::move(storage));
}

void WaveformTileCache::bufferWasSubmitted(const TileBuffer& buffer) {
    ++submittedBufferCounts_[buffer.get()];
}

// A buffer submitted twice drops to one on the first completion; the second erases the count and
// recycles the storage if it was waiting. Unknown buffers are ignored.
void WaveformTileCache::bufferDidComplete(const TileBuffer& buffer) {
    auto count = submittedBufferCounts_.find(buffer.get());
    if (count == submittedBufferCounts_.end()) return;
    if (count->second >= 2) {
        --count->second;
        return;
    }
    submittedBufferCounts_.erase(count);
    if (auto pending = pendingRecycles_.find(buffer.get()); pending != pendingRecycles_.end()) {
        auto storage = std::move(pending->second);
        pendingRecycles_.erase(pending);
        pendingRecycleBytes_ -= storage->byteSize();
        allocator_.recycle(std::move(storage));
    }
}

// notIn names the clips to keep, so an empty set drops all tiles and pending builds. Erasing the
// record keeps a result already posted from finding it.
void WaveformTileCache::evictClips(const std::unordered_set<kadro::Uuid>& notIn) {
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (notIn.count(it->first.clipID)) {
            ++it;
            continue;
        }
        it->second.operation->cancel();
        it = pending_.erase(it);
    }
    std::vector<TileKey> gone;
    for (const auto& [key, entry] : entries_)
        if (!notIn.count(key.clipID)) gone.push_back(key);
    for (const auto& key : gone)
        removeEntry(key);
}

bool WaveformTileCache::scheduleRebuild(const TileKey& key, const WaveformTileDescriptor& descriptor,
                                        const PeakPyramid& pyramid, std::int64_t sourceSampleOffset,
                                        bool includeRMS, BuildPriority priority) {
    const BuildIdentity identity{descriptor, sourceSampleOffset, includeRMS};
    // One build is pending per key. An equal build is not queued twice, except that a visible
    // request promotes a warm-up one by cancelling it and queuing it again as visible.
    if (auto existing = pending_.find(key); existing != pending_.end()) {
        if (existing->second.identity == identity &&
            (priority == BuildPriority::warmup || existing->second.priority == BuildPriority::visible))
            return false;
        existing->second.operation->cancel();
    }
    // At 64 pending builds a warm-up request is refused, while a visible one makes room by
    // dropping the build with the lowest sequence number, the oldest.
    if (pending_.size() >= maxPendingBuilds) {
        if (priority == BuildPriority::warmup) return false;
        auto oldest = std::min_element(pending_.begin(), pending_.end(), [](const auto& a, const auto& b) {
            return a.second.sequence < b.second.sequence;
        });
        oldest->second.operation->cancel();
        pending_.erase(oldest);
    }
    // The operation captures a weak handle instead of this, so a delivery arriving after the cache
    // is destroyed finds nothing to lock and does nothing.
    std::weak_ptr<WaveformTileCache*> cache = self_;
    auto operation =
        std::make_shared<TileBuildOperation>([cache, key, identity, pyramid](const TileBuildOperation& self) {
            auto columns = WaveformColumnReduction::columns(identity.descriptor, pyramid,
                                                            identity.sourceSampleOffset, identity.includeRMS);
            if (self.isCancelled()) return;
            asio::post(kadro::MainExecutor::get(), [cache, key, identity, columns = std::move(columns)] {
                if (auto alive = cache.lock()) (*alive)->completeRebuild(key, identity, columns);
            });
        });
    pending_[key] = PendingBuild{identity, operation, priority, ++buildSequence_};
    if (priority == BuildPriority::visible) {
        if (warmupQueue_->operationCount() > 0) ++counters.visibleBehindWarmup;
        visibleQueue_->add(std::move(operation));
    } else {
        warmupQueue_->add(std::move(operation));
    }
    return true;
}

// Held columns 0 to 100 already cover a request for 20 to 80 at the same zoom and offset, so
// nothing is queued. A tile of another zoom does not count, even if tile() could show it as stale.
bool WaveformTileCache::warmTileIfMissing(const WaveformTileDescriptor& descriptor,
                                          const PeakPyramid& pyramid, std::int64_t sourceSampleOffset,
                                          bool includeRMS) {
    const TileKey key{descriptor.clipID, descriptor.channel};
    if (auto found = entries_.find(key); found != entries_.end()) {
        const auto& held = found->second;
        if (held.sourceSampleOffset == sourceSampleOffset &&
            held.descriptor.samplesPerPixel == descriptor.samplesPerPixel &&
            descriptor.firstColumn >= held.descriptor.firstColumn &&
            held.descriptor.firstColumn + held.descriptor.columnCount >=
                descriptor.firstColumn + descriptor.columnCount)
            return false;
    }
    return scheduleRebuild(key, descriptor, pyramid, sourceSampleOffset, includeRMS, BuildPriority::warmup);
}

void WaveformTileCache::cancelWarmupBuilds() {
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->second.priority != BuildPriority::warmup) {
            ++it;
            continue;
        }
        it->second.operation->cancel();
        it = pending_.erase(it);
    }
}

void WaveformTileCache::completeRebuild(const TileKey& key, const BuildIdentity& identity,
                                        const std::vector<WaveformColumn>& columns) {
    // A result is accepted only while an equal build is pending. Priority is not compared, so
    // after a promotion the first of the two results to arrive is stored and the other finds no
    // record.
    auto pending = pending_.find(key);
    if (pending == pending_.end() || !(pending->second.identity == identity)) return;
    pending_.erase(pending);
    // An empty result clears the pending record but keeps the tile already held and skips
    // onTileReady_.
    if (columns.empty()) return;
    auto storage = allocator_.makeStorage(std::int64_t(columns.size()));
    std::memcpy(storage->pointer, columns.data(), columns.size() * sizeof(WaveformColumn));
    WaveformTileDescriptor descriptor = identity.descriptor;
    descriptor.columnCount = std::int64_t(columns.size());
    if (auto old = entries_.find(key); old != entries_.end() && old->second.isCoarse)
        ++counters.exactReplacements;
    store(key, Entry{descriptor, std::move(storage), identity.sourceSampleOffset, 0, false, 0});
    // Called last, so that a redraw started from here already finds the new tile.
    if (onTileReady_) onTileReady_();
}

} // namespace norvi::editor
