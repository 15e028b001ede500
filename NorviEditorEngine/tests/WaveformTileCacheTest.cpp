#include "NorviEditorEngine/Views/Waveform/Metal/WaveformTileCache.h"

#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Testing/WaitUntil.h"
#include "NorviEditorEngine/tests/ManualTileQueue.h"

#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <asio/thread_pool.hpp>
#include <condition_variable>
#include <mutex>
#include <thread>

using namespace norvi::editor;
using Quality = WaveformTileCache::Resolved::Quality;
using Priority = WaveformTileCache::BuildPriority;

namespace {

using tiletests::ManualQueue;

// 10 s of 48 kHz audio in bins of 48 frames, every bin -0.5 ... 0.5.
PeakPyramid cachePyramid() {
    return PeakPyramid(std::vector<float>(10000, -0.5f), std::vector<float>(10000, 0.5f),
                       std::vector<float>(10000, 0.25f), 48);
}

class TileCacheTest : public ::testing::Test {
protected:
    void SetUp() override { kadro::MainExecutor::install(io.get_executor()); }
    void make(bool fallback) {
        cache = std::make_unique<WaveformTileCache>(
            WaveformColdFallbackPolicy::Configuration{fallback}, [this] { ++ready; }, visible, warmup);
    }
    WaveformOverlayFrameBuilder::LaneRequest request(std::int64_t first, std::int64_t count,
                                                     double zoom = 480, std::int64_t channel = 0) {
        WaveformOverlayFrameBuilder::LaneRequest r;
        r.clipID = id;
        r.channel = channel;
        r.descriptor = {id, channel, first, count, zoom};
        r.flags = 3;
        return r;
    }
    std::optional<WaveformTileCache::Resolved> look(std::int64_t lower, std::int64_t upper, double zoom = 480,
                                                    std::int64_t offset = 0) {
        return cache->tile(request(lower, upper - lower, zoom), pyramid, lower, upper, offset, zoom, budget);
    }
    void deliver() {
        visible->runAll();
        warmup->runAll();
        io.restart();
        io.poll();
    }

    asio::io_context io;
    std::shared_ptr<ManualQueue> visible = std::make_shared<ManualQueue>();
    std::shared_ptr<ManualQueue> warmup = std::make_shared<ManualQueue>();
    std::unique_ptr<WaveformTileCache> cache;
    PeakPyramid pyramid = cachePyramid();
    kadro::Uuid id = kadro::Uuid::random();
    int ready = 0;
    int budget = 8;
};

} // namespace

TEST_F(TileCacheTest, LookupsExactStaleAndCold) {
    make(false);
    EXPECT_FALSE(look(0, 100)); // cold miss, fallback off
    EXPECT_EQ(cache->counters.coldMisses, 1);
    EXPECT_EQ(budget, 7);
    deliver();
    EXPECT_EQ(ready, 1);

    auto exact = look(0, 100);
    ASSERT_TRUE(exact);
    EXPECT_EQ(exact->quality, Quality::exact);
    EXPECT_EQ(exact->descriptor.columnCount, 100);
    EXPECT_EQ(budget, 7);
    EXPECT_TRUE(visible->queued.empty());

    // A zoom step out: the held tile, scaled, still covers 0 ..< 50 at 960.
    auto stale = look(0, 50, 960);
    ASSERT_TRUE(stale);
    EXPECT_EQ(stale->quality, Quality::stale);
    EXPECT_EQ(budget, 6);
    EXPECT_EQ(visible->live(), 1u);

    // Budget spent: the stale tile, nothing new scheduled.
    budget = 0;
    visible->queued.clear();
    cache->cancelWarmupBuilds();
    auto spent = look(0, 50, 1920 / 4);
    EXPECT_EQ(spent->quality, Quality::exact);
    // Spent budget and nothing usable: a build anyway, a cold miss counted.
    EXPECT_FALSE(look(5000, 5100));
    EXPECT_EQ(budget, 0);
    EXPECT_EQ(cache->counters.coldMisses, 2);

    // Another source offset: neither exact nor stale.
    EXPECT_FALSE(look(0, 100, 480, 4800));
    EXPECT_EQ(cache->counters.coldMisses, 3);
}

TEST_F(TileCacheTest, ColdFallbackIsCoarseUntilTheExactTileLands) {
    make(true);
    auto coarse = look(0, 300);
    ASSERT_TRUE(coarse);
    EXPECT_EQ(coarse->quality, Quality::coarse);
    EXPECT_LE(coarse->descriptor.columnCount, 64);
    EXPECT_EQ(coarse->descriptor.samplesPerPixel, 480.0 * 8);
    deliver();
    EXPECT_EQ(cache->counters.exactReplacements, 1);
    EXPECT_EQ(look(0, 300)->quality, Quality::exact);

    // A coarse tile at the current zoom that covers the view stays coarse and schedules nothing.
    id = kadro::Uuid::random();
    ASSERT_EQ(look(0, 40)->quality, Quality::coarse);
    visible->queued.clear();
    cache->cancelWarmupBuilds();
    EXPECT_EQ(look(0, 40)->quality, Quality::coarse);
    EXPECT_TRUE(visible->queued.empty());

    // A trimmed start: the coarse tile for the new offset replaces the old entry.
    auto trimmed = look(0, 40, 480, 4800);
    ASSERT_TRUE(trimmed);
    EXPECT_EQ(cache->entries().size(), 2u);

    // Beyond the end of the audio: no columns, the storage recycled, a failure counted.
    EXPECT_FALSE(look(20000, 20010));
    EXPECT_EQ(cache->counters.fallbackFailures, 1);
    EXPECT_EQ(cache->allocator().pooledCount(16), 1u);
}

TEST_F(TileCacheTest, BudgetEvictionPendingRecyclesAndDepartedClips) {
    make(false);
    const WaveformTileCache::TileKey a{id, 0}, b{id, 1}, c{id, 2};
    auto put = [&](const WaveformTileCache::TileKey& key, std::int64_t columns) {
        WaveformTileDescriptor d{key.clipID, key.channel, 0, columns, 480};
        ASSERT_TRUE(cache->scheduleRebuild(key, d, pyramid, 0, false, Priority::visible));
        cache->completeRebuild(key, {d, 0, false}, std::vector<WaveformColumn>(std::size_t(columns)));
    };
    const std::int64_t mega = 1 << 20; // 12 MiB a tile
    put(a, mega);
    put(b, mega);
    cache->bufferWasSubmitted(cache->entries().at(a).storage->buffer);
    put(c, mega); // 36 MiB: the least recently used (a) goes, held back while a frame reads it
    EXPECT_EQ(cache->entries().count(a), 0u);
    EXPECT_EQ(cache->liveBytes(), 24 * mega);
    EXPECT_EQ(cache->pendingRecycleCount(), 0u); // 12 MiB would break the 8 MiB limit: dropped

    cache->evictClips({});
    EXPECT_EQ(cache->liveBytes(), 0);
    put(a, 4 * mega); // a single tile over 32 MiB stays
    EXPECT_EQ(cache->entries().size(), 1u);
    cache->evictClips({});

    // A replaced tile a frame still reads is pooled only after as many completions as submissions.
    put(a, 100);
    auto buffer = cache->entries().at(a).storage->buffer;
    cache->bufferWasSubmitted(buffer);
    cache->bufferWasSubmitted(buffer);
    put(a, 100);
    EXPECT_EQ(cache->pendingRecycleCount(), 1u);
    cache->bufferDidComplete(buffer);
    EXPECT_EQ(cache->allocator().pooledCount(128), 0u);
    cache->bufferDidComplete(buffer);
    EXPECT_EQ(cache->pendingRecycleCount(), 0u);
    EXPECT_EQ(cache->allocator().pooledCount(128), 1u);

    // Departed clips lose entries and pending builds.
    visible->queued.clear();
    ASSERT_TRUE(cache->scheduleRebuild(b, {id, 1, 0, 10, 480}, pyramid, 0, false, Priority::visible));
    cache->evictClips({});
    EXPECT_TRUE(cache->entries().empty());
    EXPECT_TRUE(cache->pendingBuilds().empty());
    EXPECT_EQ(visible->live(), 0u);
}

TEST_F(TileCacheTest, BuildScheduling) {
    make(false);
    const WaveformTileCache::TileKey key{id, 0};
    const WaveformTileDescriptor d{id, 0, 0, 10, 480}, other{id, 0, 5, 10, 480};
    struct Step {
        const char* name;
        WaveformTileDescriptor descriptor;
        Priority priority;
        bool queued;
        std::size_t visibleLive, warmupLive;
    };
    const std::vector<Step> script{
        {"first visible", d, Priority::visible, true, 1, 0},
        {"duplicate visible", d, Priority::visible, false, 1, 0},
        {"warm-up of a visible build", d, Priority::warmup, false, 1, 0},
        {"warm-up supersedes another identity", other, Priority::warmup, true, 0, 1},
        {"visible moves it to the visible queue", other, Priority::visible, true, 1, 0},
    };
    for (const Step& step : script) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(cache->scheduleRebuild(key, step.descriptor, pyramid, 0, false, step.priority),
                  step.queued);
        EXPECT_EQ(visible->live(), step.visibleLive);
        EXPECT_EQ(warmup->live(), step.warmupLive);
    }
    // A stale completion is ignored and the pending build stays.
    cache->completeRebuild(key, {d, 0, false}, std::vector<WaveformColumn>(10));
    EXPECT_TRUE(cache->entries().empty());
    EXPECT_EQ(cache->pendingBuilds().size(), 1u);

    // A visible build behind a busy warm-up queue is counted; cancelling warm-ups leaves it.
    warmup->runAll();
    const auto behind = cache->counters.visibleBehindWarmup;
    ASSERT_TRUE(cache->scheduleRebuild({id, 5}, {id, 5, 0, 10, 480}, pyramid, 0, false, Priority::visible));
    EXPECT_EQ(cache->counters.visibleBehindWarmup, behind);
    ASSERT_TRUE(cache->warmTileIfMissing({id, 1, 0, 10, 480}, pyramid, 0, false));
    ASSERT_TRUE(cache->scheduleRebuild({id, 2}, {id, 2, 0, 10, 480}, pyramid, 0, false, Priority::visible));
    EXPECT_EQ(cache->counters.visibleBehindWarmup, behind + 1);
    cache->cancelWarmupBuilds();
    EXPECT_EQ(cache->pendingBuilds().size(), 3u);
    EXPECT_EQ(warmup->live(), 0u);

    // A held tile is not warmed again.
    deliver();
    EXPECT_EQ(cache->entries().size(), 3u);
    EXPECT_FALSE(cache->warmTileIfMissing({id, 2, 2, 5, 480}, pyramid, 0, true));

    // Wholly past the end: the pending build goes, nothing stored, no ready call.
    const int readyBefore = ready;
    ASSERT_TRUE(
        cache->scheduleRebuild({id, 3}, {id, 3, 20000, 10, 480}, pyramid, 0, false, Priority::visible));
    deliver();
    EXPECT_EQ(ready, readyBefore);
    EXPECT_EQ(cache->entries().count({id, 3}), 0u);
    EXPECT_TRUE(cache->pendingBuilds().empty());
    // Partly past the end: a shorter tile.
    ASSERT_TRUE(cache->scheduleRebuild({id, 4}, {id, 4, 995, 10, 480}, pyramid, 0, false, Priority::visible));
    deliver();
    EXPECT_EQ(cache->entries().at({id, 4}).descriptor.columnCount, 5);
}

TEST_F(TileCacheTest, LimitOfSixtyFourPendingBuilds) {
    make(false);
    for (int c = 0; c < 64; ++c)
        ASSERT_TRUE(cache->scheduleRebuild({id, c}, {id, c, 0, 10, 480}, pyramid, 0, false,
                                           c == 0 ? Priority::warmup : Priority::visible));
    EXPECT_FALSE(cache->warmTileIfMissing({id, 64, 0, 10, 480}, pyramid, 0, false));
    auto oldest = warmup->queued.front();
    EXPECT_TRUE(cache->scheduleRebuild({id, 65}, {id, 65, 0, 10, 480}, pyramid, 0, false, Priority::visible));
    EXPECT_EQ(cache->pendingBuilds().size(), 64u);
    EXPECT_TRUE(oldest->isCancelled());
    EXPECT_EQ(cache->pendingBuilds().count({id, 0}), 0u);
}

namespace {

// An operation that records its start and end, and holds until released.
struct HeldBuild {
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> log;
    int releasedUpTo = 0;

    std::shared_ptr<TileBuildOperation> operation(int n) {
        return std::make_shared<TileBuildOperation>([this, n](const TileBuildOperation&) {
            std::unique_lock lock(mutex);
            log.push_back("start " + std::to_string(n));
            changed.notify_all();
            changed.wait(lock, [&] { return releasedUpTo >= n; });
            log.push_back("end " + std::to_string(n));
        });
    }
    void release(int n) {
        std::lock_guard lock(mutex);
        releasedUpTo = n;
        changed.notify_all();
    }
    bool waitForLog(std::size_t size) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(20), [&] { return log.size() >= size; });
    }
};

} // namespace

TEST(PoolTileBuildQueue, RunsOneBuildAtATimeInOrderAndGoingAwayDropsTheQueuedOnes) {
    asio::thread_pool pool(4);
    HeldBuild builds;
    auto queue = std::make_unique<PoolTileBuildQueue>(pool.get_executor());
    std::vector<std::shared_ptr<TileBuildOperation>> operations;
    for (int n = 1; n <= 4; ++n) {
        operations.push_back(builds.operation(n));
        queue->add(operations.back());
    }
    ASSERT_TRUE(builds.waitForLog(1));
    EXPECT_EQ(queue->operationCount(), 4u);
    builds.release(2);
    ASSERT_TRUE(builds.waitForLog(5)); // the third one started
    EXPECT_EQ(builds.log, (std::vector<std::string>{"start 1", "end 1", "start 2", "end 2", "start 3"}));
    EXPECT_EQ(queue->operationCount(), 2u);

    std::thread goingAway([&] { queue.reset(); }); // waits for the third, never starts the fourth
    EXPECT_TRUE(kadro::testing::waitUntil([&] { return operations[3]->isCancelled(); },
                                          std::chrono::seconds(20), [] { std::this_thread::yield(); }));
    EXPECT_FALSE(operations[2]->isCancelled());
    builds.release(4);
    goingAway.join();
    pool.join();
    EXPECT_EQ(builds.log, (std::vector<std::string>{"start 1", "end 1", "start 2", "end 2", "start 3", "end 3"}));
}
