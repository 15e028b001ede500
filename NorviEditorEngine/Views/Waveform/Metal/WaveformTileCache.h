/*
 * Holds waveform tiles together with two records of work in flight: builds not yet delivered and
 * buffers a frame is still reading. A frame asks tile() for its lanes, then reports each buffer to
 * bufferWasSubmitted() before painting and to bufferDidComplete() afterwards; without the second
 * report, replaced storage would not be recycled. Warm-up enters through warmTileIfMissing() and
 * shares the pending table with visible builds.
 */
#pragma once

#include "NorviEditorEngine/Views/Waveform/Metal/MetalTileAllocator.h"
#include "NorviEditorEngine/Views/Waveform/Metal/TileBuildQueue.h"
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformColdFallbackPolicy.h"
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformOverlayFrameBuilder.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace norvi::editor {

// At most one tile of columns per clip channel, under a 32 MiB budget; answers each lane of each
// frame with the best tile it holds and builds the exact one in the background. Main thread only;
// builds run on the two queues it is given and deliver through the main executor.
class WaveformTileCache {
public:
    // Zoom is not part of the key, so a tile for a new zoom replaces the old one instead of
    // joining it.
    struct TileKey {
        kadro::Uuid clipID;
        std::int64_t channel = 0;
        bool operator==(const TileKey&) const = default;
    };
    struct TileKeyHash {
        std::size_t operator()(const TileKey& k) const noexcept {
            return std::hash<kadro::Uuid>{}(k.clipID) * 31 + std::size_t(k.channel);
        }
    };
    struct Entry {
        WaveformTileDescriptor descriptor;
        std::shared_ptr<BufferStorage> storage;
        std::int64_t sourceSampleOffset = 0;
        // Passed to store() as 0 and filled there; removeEntry() subtracts this same value from
        // liveBytes_.
        std::int64_t byteSize = 0;
        bool isCoarse = false;
        // An access stamp, not a frame number: accessCounter grows by one at each answer or store,
        // and the lowest stamp is evicted first.
        std::int64_t lastUsedFrame = 0;
    };
    struct Resolved {
        // exact matches offset and zoom and covers the range; stale covers the view at another
        // zoom; coarse came from the cold fallback.
        enum class Quality { exact, stale, coarse };
        WaveformTileDescriptor descriptor;
        TileBuffer buffer;
        Quality quality = Quality::exact;
    };
    struct Counters {
        std::int64_t coldMisses = 0;
        std::int64_t exactReplacements = 0;
        std::int64_t fallbackFailures = 0;
        // Visible builds queued while the warm-up queue still held work.
        std::int64_t visibleBehindWarmup = 0;
        bool operator==(const Counters&) const = default;
        Counters& operator+=(const Counters& o);
    };
    enum class BuildPriority { visible, warmup };
    // Builds with equal identity give interchangeable results, which is why priority is left out.
    // Comparing it tells a wanted delivery from an outdated one.
    struct BuildIdentity {
        WaveformTileDescriptor descriptor;
        std::int64_t sourceSampleOffset = 0;
        bool includeRMS = false;
        bool operator==(const BuildIdentity&) const = default;
    };
    struct PendingBuild {
        BuildIdentity identity;
        std::shared_ptr<TileBuildOperation> operation;
        BuildPriority priority = BuildPriority::visible;
        // Grows with each queued build; the lowest is dropped when a visible build meets a full
        // table.
        std::int64_t sequence = 0;
    };

    static constexpr std::int64_t byteBudget = 32 * 1024 * 1024;
    // Bounds the storage kept for reuse while frames still read it.
    static constexpr std::int64_t maxPendingRecycleBytes = 8 * 1024 * 1024;
    static constexpr std::size_t maxPendingBuilds = 64;

    // Two serial queues on the worker pool, one for visible builds and one for warm-up.
    WaveformTileCache(WaveformColdFallbackPolicy::Configuration coldFallback,
                      std::function<void()> onTileReady);
    WaveformTileCache(WaveformColdFallbackPolicy::Configuration coldFallback,
                      std::function<void()> onTileReady, std::shared_ptr<TileBuildQueue> visibleQueue,
                      std::shared_ptr<TileBuildQueue> warmupQueue);
    // self_ holds this object's address, so a copy sharing it would route its builds to the
    // original.
    WaveformTileCache(const WaveformTileCache&) = delete;
    WaveformTileCache& operator=(const WaveformTileCache&) = delete;

    // The tile to draw for a lane now, or nothing; schedules the exact tile where it is not held.
    // `budget` limits rebuilds of lanes that still have a tile to show and is decreased per build queued.
    std::optional<Resolved> tile(const WaveformOverlayFrameBuilder::LaneRequest& request,
                                 const PeakPyramid& pyramid, std::int64_t visibleLower,
                                 std::int64_t visibleUpper, std::int64_t sourceSampleOffset,
                                 double currentSamplesPerPixel, int& budget);
    // Counts uses, not buffers: a buffer drawn by two waves needs two completions before its
    // storage can be reused.
    void bufferWasSubmitted(const TileBuffer& buffer);
    void bufferDidComplete(const TileBuffer& buffer);
    void evictClips(const std::unordered_set<kadro::Uuid>& notIn);

    // Returns true when a build was queued, false when an equal one is already pending or a
    // warm-up request finds the table full.
    bool scheduleRebuild(const TileKey& key, const WaveformTileDescriptor& descriptor,
                         const PeakPyramid& pyramid, std::int64_t sourceSampleOffset, bool includeRMS,
                         BuildPriority priority);
    bool warmTileIfMissing(const WaveformTileDescriptor& descriptor, const PeakPyramid& pyramid,
                           std::int64_t sourceSampleOffset, bool includeRMS);
    void cancelWarmupBuilds();
    void completeRebuild(const TileKey& key, const BuildIdentity& identity,
                         const std::vector<WaveformColumn>& columns);

    Counters counters;
    std::int64_t accessCounter = 0;

    const MetalTileAllocator& allocator() const noexcept { return allocator_; }
    const std::unordered_map<TileKey, Entry, TileKeyHash>& entries() const noexcept { return entries_; }
    const std::unordered_map<TileKey, PendingBuild, TileKeyHash>& pendingBuilds() const noexcept {
        return pending_;
    }
    std::int64_t liveBytes() const noexcept { return liveBytes_; }
    std::int64_t pendingRecycleBytes() const noexcept { return pendingRecycleBytes_; }
    std::size_t pendingRecycleCount() const noexcept { return pendingRecycles_.size(); }

private:
    void touch(Entry& entry);
    void store(const TileKey& key, Entry entry);
    void removeEntry(const TileKey& key);
    void enforceByteBudget();
    void retire(std::shared_ptr<BufferStorage> storage);
    std::optional<Resolved> coldFallbackTile(const TileKey& key, const PeakPyramid& pyramid,
                                             std::int64_t lower, std::int64_t upper, std::int64_t offset,
                                             double zoom, bool includeRMS);

    MetalTileAllocator allocator_;
    std::shared_ptr<TileBuildQueue> visibleQueue_;
    std::shared_ptr<TileBuildQueue> warmupQueue_;
    std::function<void()> onTileReady_;
    WaveformColdFallbackPolicy::Configuration coldFallback_;
    std::unordered_map<TileKey, Entry, TileKeyHash> entries_;
    std::unordered_map<TileKey, PendingBuild, TileKeyHash> pending_;
    std::int64_t buildSequence_ = 0;
    std::int64_t liveBytes_ = 0;
    // Keyed by buffer address; the record is erased at the last completion, so a count found here
    // is at least 1.
    std::unordered_map<const void*, std::int64_t> submittedBufferCounts_;
    // Storage already out of entries_ whose buffer a frame still reads; pendingRecycleBytes_ is
    // its total size.
    std::unordered_map<const void*, std::shared_ptr<BufferStorage>> pendingRecycles_;
    std::int64_t pendingRecycleBytes_ = 0;
    std::shared_ptr<WaveformTileCache*> self_; // weak handles of build deliveries
};

} // namespace norvi::editor
