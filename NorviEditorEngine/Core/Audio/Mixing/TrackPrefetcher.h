#pragma once
#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Async/Executor.h"
#include "NorviEditorEngine/Core/Audio/Mixing/LaneReader.h"
#include "NorviEditorEngine/Core/Audio/Mixing/SampleRingBuffer.h"
#include "NorviEditorEngine/Core/Audio/Mixing/TimelineSampleSource.h"
#include "NorviEditorEngine/Models/Track/Track.h"

#include <asio/cancellation_signal.hpp>
#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace norvi::editor {

// Keeps every lane ring filled ahead of the playhead from the clips' files, as one task on a strand of
// the worker pool, in passes 2 ms apart while a ring has room and up to 100 ms apart while all are full.
class TrackPrefetcher {
public:
    // How a change reaches the rings: they are reset only once `ringsReleased` says the render side no
    // longer reads them; `rearm` then lets it read again. `playhead`, when given, is the frame new and
    // moved lanes start at (read once the render side has stopped advancing it).
    struct Handoff {
        std::function<bool()> ringsReleased;
        std::function<void()> rearm;
        std::function<std::int64_t()> playhead;
    };

    static constexpr std::size_t filesPerLane = 4;
    static constexpr std::size_t filesOpenAtMost = 256;

    TrackPrefetcher(double outputRate, int channels, std::int64_t chunkFrames, kadro::Clock& clock);
    ~TrackPrefetcher();
    TrackPrefetcher(const TrackPrefetcher&) = delete;
    TrackPrefetcher& operator=(const TrackPrefetcher&) = delete;

    // Replaces the lanes (lanes whose ring, track and clips are unchanged keep their audio), positions
    // the new ones at `fromFrame`, rearms and fills. Any thread.
    void configure(std::vector<Track> tracks, std::vector<std::shared_ptr<SampleRingBuffer>> rings,
                   std::int64_t fromFrame, Handoff handoff);
    // Empties every ring, moves every lane to `frame`, rearms and fills. Any thread.
    void seek(std::int64_t frame, Handoff handoff);
    // No further passes.
    void stop();

    // Files open across all lanes.
    std::size_t openFiles() const;

private:
    struct Lane;
    struct OpenFile {
        const Lane* owner;
        std::filesystem::path path;
        std::shared_ptr<LaneReader> reader;
    };
    struct Configure {
        std::vector<Track> tracks;
        std::vector<std::shared_ptr<SampleRingBuffer>> rings;
        std::int64_t fromFrame;
    };
    struct Pending {
        std::optional<Configure> configure;
        std::optional<std::int64_t> seekFrame;
        Handoff handoff;
    };

    struct ChainEnd;
    void awaitEnd();
    asio::awaitable<void> chain();
    asio::awaitable<void> pause(kadro::Duration delay);
    void wake();
    bool applyPending();
    void applyConfigure(Configure configure);
    void applySeek(std::int64_t frame);
    bool fillOnce();
    bool fill(Lane& lane);
    void produce(Lane& lane, std::int64_t clipIndex, double sourceTime, std::int64_t frames);
    void armClipRead(Lane& lane, std::int64_t clipIndex, double sourceTime);
    std::shared_ptr<LaneReader> cachedReader(const Lane& lane, const std::filesystem::path& path);
    void closeFilesOf(const Lane& lane);
    void writeSilence(Lane& lane, std::int64_t frames);

    const double outputRate_;
    const int channels_;
    const std::int64_t chunkFrames_;
    kadro::Clock& clock_;
    std::vector<std::unique_ptr<Lane>> lanes_;
    int idlePasses_ = 0;
    std::vector<float> silence_;
    std::vector<float> converted_;
    std::list<OpenFile> files_; // least recently used first
    mutable std::mutex filesMutex_;

    std::mutex pendingMutex_;
    std::optional<Pending> pending_;
    bool running_ = true; // queue only
    bool woken_ = false;  // queue only
    asio::cancellation_signal wakeSignal_;
    kadro::Strand queue_;
    std::mutex endMutex_;
    std::condition_variable ended_;
    bool chainEnded_ = false;
};

} // namespace norvi::editor
