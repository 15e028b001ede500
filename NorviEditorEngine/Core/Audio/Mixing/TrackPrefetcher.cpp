/*
 * Runs one coroutine on a strand that applies queued lane changes, then tops up the lanes' rings
 * by at most one chunk each per pass. configure and seek only store a Pending under a mutex and
 * wake the coroutine, which takes it once the handoff reports the rings released, resets them,
 * rearms and goes on to fill. Lanes and conversion buffers are used by that coroutine alone and
 * need no lock; files_ has one because openFiles reads it from outside.
 */
#include "NorviEditorEngine/Core/Audio/Mixing/TrackPrefetcher.h"

#include "KadroShared/Core/Async/TaskHandle.h"
#include "KadroShared/Core/Utils/WorkerPool.h"

#include <algorithm>
#include <asio/bind_cancellation_slot.hpp>
#include <asio/co_spawn.hpp>
#include <asio/experimental/as_tuple.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>
#include <asio/use_awaitable.hpp>
#include <chrono>

namespace norvi::editor {

using namespace std::chrono_literals;

struct TrackPrefetcher::Lane {
    kadro::Uuid trackID;
    std::shared_ptr<SampleRingBuffer> ring;
    std::vector<TrackClip> clips; // by start time
    TimelineSampleSource timeline;
    // The next timeline frame to write into the ring, so it runs ahead of what is being heard.
    std::int64_t fillFrame = 0;
    std::optional<std::int64_t> activeClipIndex;
    // Weak, so that files_ alone keeps a reader open and dropping its entry there closes the file.
    std::weak_ptr<LaneReader> reader;
    bool readerOpened = false; // the active clip's file opened (a failed one is not retried)
};

namespace {

std::vector<TrackClip> sortedClips(std::vector<TrackClip> clips) {
    // The timeline scan needs start order; a stable sort keeps clips with equal starts in the
    // order given.
    std::stable_sort(clips.begin(), clips.end(),
                     [](const TrackClip& a, const TrackClip& b) { return a.startTime < b.startTime; });
    return clips;
}

} // namespace

TrackPrefetcher::TrackPrefetcher(double outputRate, int channels, std::int64_t chunkFrames, kadro::Clock& clock)
    : outputRate_(outputRate), channels_(channels), chunkFrames_(chunkFrames), clock_(clock),
      silence_(std::size_t(chunkFrames * channels), 0.0f), converted_(std::size_t(chunkFrames * channels)),
      queue_(asio::make_strand(kadro::WorkerPool::shared())) {
    // Spawned from the body, when all the members the coroutine uses have been constructed.
    kadro::spawn(queue_, chain(), "track prefetcher");
}

// Blocks until the strand has run the chain's end and a final marker, so destroying the object on
// that strand would deadlock.
TrackPrefetcher::~TrackPrefetcher() {
    stop();
    awaitEnd();
}

// Marks the chain's end however it leaves (an escaping error included), once it touches nothing more.
struct TrackPrefetcher::ChainEnd {
    TrackPrefetcher& owner;
    ~ChainEnd() {
        std::lock_guard lock(owner.endMutex_);
        owner.chainEnded_ = true;
        owner.ended_.notify_all();
    }
};

// The chain's end, then the end of whatever was posted to the strand before (a second stop, a wake).
void TrackPrefetcher::awaitEnd() {
    std::unique_lock lock(endMutex_);
    ended_.wait(lock, [this] { return chainEnded_; });
    bool drained = false;
    // The strand runs handlers in the order posted, so once this marker has run, no earlier
    // handler that captured this is left.
    asio::post(queue_, [this, &drained] {
        std::lock_guard inner(endMutex_);
        drained = true;
        ended_.notify_all();
    });
    ended_.wait(lock, [&] { return drained; });
}

void TrackPrefetcher::configure(std::vector<Track> tracks, std::vector<std::shared_ptr<SampleRingBuffer>> rings,
                                std::int64_t fromFrame, Handoff handoff) {
    {
        std::lock_guard lock(pendingMutex_);
        // A new lane set supersedes any pending change.
        pending_ = Pending{Configure{std::move(tracks), std::move(rings), fromFrame}, std::nullopt, std::move(handoff)};
    }
    wake();
}

void TrackPrefetcher::seek(std::int64_t frame, Handoff handoff) {
    {
        std::lock_guard lock(pendingMutex_);
        if (!pending_) pending_.emplace();
        // A configure still pending is kept and applied first. With configure at 0 and then seek
        // to 48000 before either is applied, all lanes end at 48000, unless the handoff's playhead
        // overrides both.
        pending_->seekFrame = frame;
        pending_->handoff = std::move(handoff);
    }
    wake();
}

void TrackPrefetcher::stop() {
    // running_ is changed on the strand that reads it, which is why it needs no lock.
    asio::post(queue_, [this] {
        running_ = false;
        wakeSignal_.emit(asio::cancellation_type::terminal);
    });
}

void TrackPrefetcher::wake() {
    asio::post(queue_, [this] {
        woken_ = true;
        wakeSignal_.emit(asio::cancellation_type::terminal);
    });
}

std::size_t TrackPrefetcher::openFiles() const {
    std::lock_guard lock(filesMutex_);
    return files_.size();
}

asio::awaitable<void> TrackPrefetcher::pause(kadro::Duration delay) {
    // A wake handled while no sleep was in progress is used up here instead of being lost.
    if (std::exchange(woken_, false)) co_return;
    auto slot = asio::bind_cancellation_slot(wakeSignal_.slot(), asio::use_awaitable);
    co_await asio::co_spawn(queue_, clock_.sleep(delay), slot);
    woken_ = false;
}

asio::awaitable<void> TrackPrefetcher::chain() {
    // Declared first and so destroyed last, after the file lock below has been released.
    const ChainEnd end{*this};
    while (running_) {
        // A change waits until the render side has let go of the rings.
        if (!applyPending()) {
            co_await pause(2ms);
            continue;
        }
        if (fillOnce()) {
            idlePasses_ = 0;
            co_await pause(2ms);
        } else {
            // The first idle pass waits 30 ms, the second 40 ms, and from the eighth on 100 ms.
            idlePasses_ = std::min(idlePasses_ + 1, 8);
            co_await pause(std::min(100ms, 20ms + 10ms * idlePasses_));
        }
    }
    lanes_.clear();
    std::lock_guard lock(filesMutex_);
    files_.clear();
}

// False means only that the rings are still in use; with nothing pending it returns true so that
// filling goes on.
bool TrackPrefetcher::applyPending() {
    std::optional<Pending> pending;
    {
        std::lock_guard lock(pendingMutex_);
        if (!pending_) return true;
        // Called with pendingMutex_ held, so ringsReleased must not call configure or seek.
        if (pending_->handoff.ringsReleased && !pending_->handoff.ringsReleased()) return false;
        // Taking the change out lets the callbacks below run unlocked; a change arriving meanwhile
        // waits for the next pass.
        pending.swap(pending_);
    }
    const auto& playhead = pending->handoff.playhead;
    if (pending->configure) {
        if (playhead) pending->configure->fromFrame = playhead();
        applyConfigure(std::move(*pending->configure));
    }
    if (pending->seekFrame) applySeek(playhead ? playhead() : *pending->seekFrame);
    idlePasses_ = 0;
    // Last, so the render side cannot read a ring that is still being reset.
    if (pending->handoff.rearm) pending->handoff.rearm();
    return true;
}

void TrackPrefetcher::applyConfigure(Configure configure) {
    std::vector<std::unique_ptr<Lane>> lanes;
    // A track without a ring, or a ring without a track, gets no lane.
    const auto count = std::min(configure.tracks.size(), configure.rings.size());
    for (std::size_t i = 0; i < count; ++i) {
        auto& track = configure.tracks[i];
        auto& ring = configure.rings[i];
        auto clips = sortedClips(std::move(track.clips));
        // Lanes are matched by position: removing the first of three tracks rebuilds the other
        // two. A kept lane also keeps its fill position and ignores fromFrame.
        if (i < lanes_.size() && lanes_[i] && lanes_[i]->ring == ring && lanes_[i]->trackID == track.id &&
            lanes_[i]->clips == clips) {
            lanes.push_back(std::move(lanes_[i]));
            continue;
        }
        auto lane = std::make_unique<Lane>();
        lane->trackID = track.id;
        lane->ring = ring;
        lane->timeline.outputRate = outputRate_;
        for (const auto& clip : clips)
            lane->timeline.clips.push_back({clip.startTime, clip.duration, clip.sourceStart});
        lane->clips = std::move(clips);
        lane->fillFrame = configure.fromFrame;
        ring->reset();
        lanes.push_back(std::move(lane));
    }
    // Kept lanes were moved out and are null here. The rest must lose their files before they are
    // freed, since files_ knows its owners by address and a later lane could get the same one.
    for (const auto& old : lanes_)
        if (old) closeFilesOf(*old);
    lanes_ = std::move(lanes);
}

void TrackPrefetcher::applySeek(std::int64_t frame) {
    for (auto& lane : lanes_) {
        lane->ring->reset();
        lane->fillFrame = frame;
        // Forces a rearm even inside the same clip, since the source position has jumped; the open
        // file stays cached.
        lane->activeClipIndex.reset();
    }
}

bool TrackPrefetcher::fillOnce() {
    bool progress = false;
    // fill stands before the || so that progress on one lane never skips the next.
    for (auto& lane : lanes_) progress = fill(*lane) || progress;
    return progress;
}

// Writes one stretch of a single segment. With 4096-frame chunks and 10000 free stereo samples, n
// is min(4096, 5000) = 4096; a clip with 1000 frames left cuts k to 1000, and the next pass starts
// at the following segment. After the last clip, silence is written without end.
bool TrackPrefetcher::fill(Lane& lane) {
    const std::int64_t freeFrames = lane.ring->availableToWrite() / channels_;
    if (freeFrames <= 0) return false;
    // The silence and conversion buffers hold one chunk, so no write may exceed it.
    const std::int64_t n = std::min(chunkFrames_, freeFrames);
    std::int64_t k = n;
    const auto segment = lane.timeline.segment(lane.fillFrame);
    if (const auto* clip = std::get_if<TimelineSampleSource::Clip>(&segment)) {
        k = std::min(n, clip->frames);
        produce(lane, clip->index, clip->sourceTime, k);
    } else {
        if (const auto* gap = std::get_if<TimelineSampleSource::Silence>(&segment)) k = std::min(n, gap->frames);
        writeSilence(lane, k);
    }
    lane.fillFrame += k;
    return true;
}

void TrackPrefetcher::writeSilence(Lane& lane, std::int64_t frames) {
    lane.ring->write(silence_.data(), frames * channels_);
}

void TrackPrefetcher::produce(Lane& lane, std::int64_t clipIndex, double sourceTime, std::int64_t frames) {
    // A reader closed to stay within the open-file limit is reopened where the timeline stands.
    if (lane.activeClipIndex != clipIndex || (lane.readerOpened && lane.reader.expired()))
        armClipRead(lane, clipIndex, sourceTime);
    std::int64_t produced = 0;
    if (const auto reader = lane.reader.lock())
        produced = reader->produce(converted_.data(), frames);
    if (produced > 0) lane.ring->write(converted_.data(), produced * channels_);
    // A failed file or short read is padded, so the ring gets exactly the frames that fillFrame
    // advances by.
    if (produced < frames) writeSilence(lane, frames - produced);
}

void TrackPrefetcher::armClipRead(Lane& lane, std::int64_t clipIndex, double sourceTime) {
    lane.activeClipIndex = clipIndex;
    auto reader = cachedReader(lane, lane.clips[std::size_t(clipIndex)].sourceURL);
    lane.reader = reader;
    // A null reader is remembered as not opened, so the file is tried again only after a clip
    // change or seek.
    lane.readerOpened = reader != nullptr;
    if (reader) reader->arm(sourceTime, outputRate_, channels_);
}

// Entries are keyed by lane and path: clips of one lane share a file's reader, while two lanes
// open it separately because each reads at its own position.
std::shared_ptr<LaneReader> TrackPrefetcher::cachedReader(const Lane& lane, const std::filesystem::path& path) {
    std::lock_guard lock(filesMutex_);
    const auto found = std::find_if(files_.begin(), files_.end(),
                                    [&](const OpenFile& f) { return f.owner == &lane && f.path == path; });
    if (found != files_.end()) {
        files_.splice(files_.end(), files_, found);
        return files_.back().reader;
    }
    std::shared_ptr<LaneReader> reader = LaneReader::open(path);
    // Returning before any eviction means a file that fails to open costs no other lane its
    // reader.
    if (!reader) return nullptr;
    // Least recently used first: this lane's oldest beyond its own limit, anyone's beyond the total.
    const auto ofLane = std::count_if(files_.begin(), files_.end(), [&](const OpenFile& f) { return f.owner == &lane; });
    if (std::size_t(ofLane) >= filesPerLane)
        files_.erase(std::find_if(files_.begin(), files_.end(), [&](const OpenFile& f) { return f.owner == &lane; }));
    // Checked after the lane's own eviction: at 256 open files, a lane already holding 4 gives up
    // one of its own and no other lane loses any.
    if (files_.size() >= filesOpenAtMost) files_.pop_front();
    files_.push_back({&lane, path, reader});
    return reader;
}

void TrackPrefetcher::closeFilesOf(const Lane& lane) {
    std::lock_guard lock(filesMutex_);
    files_.remove_if([&](const OpenFile& f) { return f.owner == &lane; });
}

} // namespace norvi::editor
