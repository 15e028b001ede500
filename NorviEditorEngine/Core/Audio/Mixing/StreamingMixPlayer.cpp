/*
 * Plays many lanes as one live mix: a prefetcher works on one ring per lane, and the output
 * callback sums the rings into the device buffer. The control side and the callback meet in
 * RenderState, mostly through atomics, so rendering takes no lock. A jump in position or a new set
 * of tracks first disarms rendering, then updates the shared words, and last gives the prefetcher
 * a handoff with which to arm it again. A new output rate changes ring sizes and frame positions,
 * so the output is stopped and rings and prefetcher are rebuilt.
 */
#include "NorviEditorEngine/Core/Audio/Mixing/StreamingMixPlayer.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace norvi::editor {

// Everything the render block touches, allocated once. The words are shared with the main thread and
// the prefetcher; `renderGain` is the render block's own (reset by the main thread only while stopped).
struct StreamingMixPlayer::RenderState {
    explicit RenderState(int channels)
        : channels(channels), scratch(std::size_t(channels * maxFramesPerChunk), 0.0f) {
        for (auto& g : gains) g.store(1.0f, std::memory_order_relaxed);
    }
    const int channels;
    // Fixed at the lane ceiling, so adding lanes never moves the entries the render block is
    // reading.
    std::array<SampleRingBuffer::RenderView, MixerConfiguration::laneCeiling> views{};
    std::array<std::atomic<float>, MixerConfiguration::laneCeiling> gains;
    std::vector<float> scratch;
    std::atomic<std::int64_t> trackCount{0};
    std::atomic<std::int64_t> positionFrames{0};
    std::atomic<std::int64_t> durationFrames{0};
    std::atomic<std::int64_t> playing{0};
    std::atomic<std::uint64_t> armWord{0};   // arm epoch << 1 | armed
    std::atomic<std::uint64_t> idleEpoch{0}; // the epoch of the last call that returned without a ring
    std::atomic<bool> outputRunning{false};
    // The overall fade between 0 and 1, carried from chunk to chunk so that starts and stops ramp.
    float renderGain = 0;
    float rampStep = 1;
};

StreamingMixPlayer::StreamingMixPlayer(MixerConfiguration configuration, AudioOutputBackend& backend,
                                       kadro::Clock& clock)
    : backend_(backend), clock_(clock), requested_(configuration),
      log_("com.norvi.NorviEditorEngine", "mix-player") {
    // The channel count does not depend on the device rate, so 0 will do here. It sizes the
    // scratch buffer, and the state must exist before applyConfiguration writes the ramp step into
    // it.
    channels_ = int(configuration.clamped(0).channelCount);
    state_ = std::make_shared<RenderState>(channels_);
    applyConfiguration(backend_.deviceRate());
    backend_.setConfigurationChangeHandler([this] { handleConfigurationChange(); });
}

StreamingMixPlayer::~StreamingMixPlayer() {
    // The handler captures this, so it goes first. The output stops before the members are
    // destroyed, because the views hold raw addresses into the rings.
    backend_.setConfigurationChangeHandler(nullptr);
    disarm();
    stopOutput();
    prefetcher_.reset();
}

void StreamingMixPlayer::applyConfiguration(double deviceRate) {
    config_ = requested_.clamped(deviceRate);
    outputRate_ = config_.outputSampleRate;
    // Counted in samples, not frames: 0.68 s at 48000 Hz is 32640 frames, or 65280 samples in
    // stereo.
    ringSampleCapacity_ = std::llround(config_.ringBufferDuration * outputRate_) * channels_;
    // Gain change per frame for a fade of 5 ms: at 48000 Hz that is 240 frames, a step of 1/240.
    // The inner max keeps the step at 1 or below.
    state_->rampStep = float(1.0 / std::max(1.0, 0.005 * outputRate_));
    prefetcher_ = std::make_unique<TrackPrefetcher>(outputRate_, channels_, config_.prefetchChunkFrames, clock_);
}

bool StreamingMixPlayer::isPlaying() const { return state_->playing.load(std::memory_order_acquire) != 0; }

double StreamingMixPlayer::currentTime() const {
    const auto position = state_->positionFrames.load(std::memory_order_acquire);
    // The render block keeps counting past the end of the content, so the reported time is capped
    // at the duration.
    return double(std::min(position, state_->durationFrames.load(std::memory_order_acquire))) / outputRate_;
}

// Takes the rings away from the render block and returns the means to give them back: a test that
// rendering has let go, an arm call and a look at the current position. The callbacks share
// ownership of the state, so they do not depend on the player's lifetime.
TrackPrefetcher::Handoff StreamingMixPlayer::disarm() {
    const std::uint64_t epoch = ++armEpoch_;
    // Epoch 5 is stored as 10 and becomes 11 when armed. If another disarm has stored 12 by then,
    // the older handoff still expects 10 and its exchange fails.
    state_->armWord.store(epoch << 1, std::memory_order_release);
    // Clearing the bit is not enough, as the render block goes on mixing until its fade reaches
    // zero. It then reports the epoch it saw; a stopped output has nothing to report and counts as
    // quiet at once.
    return {[state = state_, epoch] {
                return !state->outputRunning.load(std::memory_order_acquire) ||
                       state->idleEpoch.load(std::memory_order_acquire) >= epoch;
            },
            [state = state_, epoch] {
                // Arms only if no later disarm came in between.
                auto expected = epoch << 1;
                state->armWord.compare_exchange_strong(expected, (epoch << 1) | 1, std::memory_order_acq_rel);
            },
            [state = state_] { return state->positionFrames.load(std::memory_order_acquire); }};
}

void StreamingMixPlayer::setTracks(const std::vector<Track>& tracks) {
    currentTracks_ = tracks;
    const auto usable = std::min<std::int64_t>(config_.maxTracks, std::int64_t(tracks.size()));
    if (std::int64_t(tracks.size()) > config_.maxTracks)
        log_.error(fmt::format("setTracks: {} lanes but maxTracks is {} — lanes beyond it are silent", tracks.size(),
                               config_.maxTracks));
    // New rings and views come before the larger trackCount is published, so the render block
    // finds a filled view for each lane it counts.
    ensureRingCount(usable);
    trackIDs_.clear();
    laneIndexByID_.clear();
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        trackIDs_.push_back(tracks[i].id);
        laneIndexByID_[tracks[i].id] = std::int64_t(i);
    }
    auto handoff = disarm();
    // Gains fall back to 1 here, so lane gains have to be set after the tracks.
    for (std::int64_t i = 0; i < usable; ++i) state_->gains[std::size_t(i)].store(1.0f, std::memory_order_relaxed);
    state_->trackCount.store(usable, std::memory_order_release);
    double contentEnd = 0;
    // Lanes beyond maxTracks still count towards the duration, although they are not heard.
    for (const auto& track : tracks)
        for (const auto& clip : track.clips) contentEnd = std::max(contentEnd, clip.startTime + clip.duration);
    state_->durationFrames.store(std::llround(contentEnd * outputRate_), std::memory_order_release);
    prefetcher_->configure({tracks.begin(), tracks.begin() + usable}, {rings_.begin(), rings_.begin() + usable},
                           state_->positionFrames.load(std::memory_order_acquire), std::move(handoff));
}

// Grows but does not shrink, so rings left from a larger set are reused. The count stays within
// the views array because maxTracks is clamped to laneCeiling.
void StreamingMixPlayer::ensureRingCount(std::int64_t count) {
    while (std::int64_t(rings_.size()) < count) {
        rings_.push_back(std::make_shared<SampleRingBuffer>(ringSampleCapacity_));
        state_->views[rings_.size() - 1] = rings_.back()->renderView();
    }
}

void StreamingMixPlayer::setGains(const std::unordered_map<kadro::Uuid, float>& gains) {
    for (const auto& [id, gain] : gains) {
        const auto found = laneIndexByID_.find(id);
        // Lanes past the track limit have an index but may have no ring; they are skipped, as are
        // unknown ids. Lanes missing from the map keep their gain.
        if (found != laneIndexByID_.end() && found->second < std::int64_t(rings_.size()))
            state_->gains[std::size_t(found->second)].store(gain, std::memory_order_relaxed);
    }
}

void StreamingMixPlayer::play() {
    if (backend_.isRunning()) {
        state_->playing.store(1, std::memory_order_release);
        return;
    }
    bindOutputDevice();
    // The flag is raised after a successful start, so a failed start does not set it.
    if (startOutput()) state_->playing.store(1, std::memory_order_release);
}

// The output keeps running: the render block fades out and then idles, leaving the rest of the
// rings and the position for play to resume from.
void StreamingMixPlayer::pause() { state_->playing.store(0, std::memory_order_release); }

void StreamingMixPlayer::stop() {
    state_->playing.store(0, std::memory_order_release);
    auto handoff = disarm();
    state_->positionFrames.store(0, std::memory_order_release);
    prefetcher_->seek(0, std::move(handoff));
}

void StreamingMixPlayer::seek(double toTime) {
    if (std::isnan(toTime)) return;
    const double content = double(state_->durationFrames.load(std::memory_order_acquire)) / outputRate_;
    // Times past the end, infinity included, land on the end; negative times and empty content
    // give 0.
    const double target = toTime <= 0 || content <= 0 ? 0 : std::min(toTime, content);
    const auto frame = std::llround(outputRate_ * target);
    auto handoff = disarm();
    state_->positionFrames.store(frame, std::memory_order_release);
    prefetcher_->seek(frame, std::move(handoff));
}

void StreamingMixPlayer::setOutputDevice(const std::optional<std::string>& uid) {
    desiredOutputUID_ = uid;
    if (!backend_.isRunning()) {
        bindOutputDevice();
        return;
    }
    // The output stops before binding, since binding may rebuild the rings. The playing flag stays
    // as it was, so playback carries on once the new device has started.
    stopOutput();
    bindOutputDevice();
    startOutput();
}

bool StreamingMixPlayer::startOutput() {
    // Raised before the start because the callback may run before start returns; otherwise a
    // handoff could take the rings for quiet while they are being read.
    state_->outputRunning.store(true, std::memory_order_release);
    const auto error = backend_.start(outputRate_, channels_, [this](float* out, std::int64_t frames) {
        render(out, frames);
    });
    // A successful start stores an empty value and so clears an earlier failure.
    outputFailure_ = error;
    if (!error) return true;
    state_->outputRunning.store(false, std::memory_order_release);
    log_.error(fmt::format("engine.start failed at {:f} Hz: {}", outputRate_, *error));
    return false;
}

void StreamingMixPlayer::stopOutput() {
    backend_.stop();
    // Lowered after the backend has stopped, because a handoff treats false as proof that no
    // callback is using the rings.
    state_->outputRunning.store(false, std::memory_order_release);
    state_->renderGain = 0; // the render block is not running
}

void StreamingMixPlayer::bindOutputDevice() {
    backend_.bind(desiredOutputUID_);
    // A fixed requested rate does not follow the device. Otherwise a device reporting no rate
    // keeps the current one, and the graph is rebuilt just when the rate differs.
    if (requested_.outputSampleRate > 0) return;
    const double deviceRate = backend_.deviceRate();
    const double rate = deviceRate > 0 ? deviceRate : outputRate_;
    if (rate != outputRate_) rebuildGraph(rate);
}

void StreamingMixPlayer::handleConfigurationChange() {
    const bool wasPlaying = isPlaying();
    stopOutput();
    // Binds directly instead of through bindOutputDevice, which could rebuild once more; the graph
    // is rebuilt below even at an unchanged rate.
    backend_.bind(desiredOutputUID_);
    const double deviceRate = backend_.deviceRate();
    const double rate = requested_.outputSampleRate <= 0 && deviceRate > 0 ? deviceRate : outputRate_;
    log_.notice(fmt::format("configuration change: rebuilding graph {:f} → {:f} Hz, {} lanes, wasPlaying={}",
                            outputRate_, rate, currentTracks_.size(), wasPlaying ? 1 : 0));
    rebuildGraph(rate);
    if (wasPlaying) play();
}

// Must run with the output stopped, as its callers ensure, because it frees rings the views still
// point to.
void StreamingMixPlayer::rebuildGraph(double rate) {
    const auto position = state_->positionFrames.load(std::memory_order_acquire);
    // Kept in seconds, since frames change meaning with the rate: frame 96000 at 48000 Hz is 2 s,
    // which becomes frame 88200 at 44100 Hz. It has to be read before applyConfiguration replaces
    // outputRate_.
    const double seconds = double(std::min(position, state_->durationFrames.load(std::memory_order_acquire))) / outputRate_;
    disarm();
    state_->trackCount.store(0, std::memory_order_release);
    prefetcher_.reset();
    rings_.clear();
    applyConfiguration(rate);
    state_->positionFrames.store(std::llround(rate * seconds), std::memory_order_release);
    // Creates rings of the new size, recomputes the duration in new frames and hands the position
    // to the new prefetcher.
    setTracks(currentTracks_);
}

void StreamingMixPlayer::mixLane(const SampleRingBuffer::RenderView& view, float gain, float* scratch, float* out,
                                 std::int64_t samples) noexcept {
    auto r = view.readIndex->load(std::memory_order_acquire);
    const auto w = view.writeIndex->load(std::memory_order_acquire);
    auto available = std::max<std::int64_t>(0, w - r);
    // Frames an earlier underrun missed are dropped as they arrive: the lane keeps the playhead's time.
    const auto skip = std::min(available, *view.skipDebt);
    r += skip;
    available -= skip;
    *view.skipDebt -= skip;
    // Asked for 512 samples with 300 available, the lane plays 300, pads 212 with silence and owes
    // 212. If 1000 are there next time, 212 are dropped and the following 512 played, back in step
    // with the other lanes.
    const auto take = std::min(available, samples);
    const std::int64_t slot = r & view.mask;
    const std::int64_t first = std::min(take, view.mask + 1 - slot);
    std::copy_n(view.storage + slot, first, scratch);
    std::copy_n(view.storage, take - first, scratch + first);
    std::fill(scratch + take, scratch + samples, 0.0f);
    *view.skipDebt += samples - take;
    // One store frees both the dropped and the played samples, after the copy is done.
    view.readIndex->store(r + take, std::memory_order_release);
    for (std::int64_t k = 0; k < samples; ++k) out[k] += scratch[k] * gain;
}

void StreamingMixPlayer::render(float* out, std::int64_t frames) noexcept {
    auto& s = *state_;
    const int ch = s.channels;
    while (frames > 0) {
        // The scratch buffer holds maxFramesPerChunk frames, so longer requests are rendered in
        // pieces.
        const auto n = std::min(frames, maxFramesPerChunk);
        const auto samples = n * ch;
        std::fill(out, out + samples, 0.0f);
        const auto word = s.armWord.load(std::memory_order_acquire);
        const bool live = s.playing.load(std::memory_order_acquire) != 0 && (word & 1) != 0;
        // Being paused or disarmed is not enough to go idle: the fade has to reach 0 first, and
        // until then the lanes below are still read.
        if (!live && s.renderGain == 0) {
            // Tells a waiting handoff that this epoch was seen and that this call leaves the rings
            // alone. The position stands still while idle.
            s.idleEpoch.store(word >> 1, std::memory_order_release);
            return std::fill(out + samples, out + frames * ch, 0.0f);
        }
        const float target = live ? 1.0f : 0.0f;
        const float start = s.renderGain;
        // At a step of 1/240, a chunk of 120 frames goes from 0 to 0.5 and the next one to 1. A
        // chunk longer than the fade spreads it over its whole length.
        const float end = target > start ? std::min(start + s.rampStep * float(n), target)
                                         : std::max(start - s.rampStep * float(n), target);
        const auto lanes = s.trackCount.load(std::memory_order_acquire);
        for (std::int64_t i = 0; i < lanes; ++i)
            mixLane(s.views[std::size_t(i)], s.gains[std::size_t(i)].load(std::memory_order_relaxed), s.scratch.data(),
                    out, samples);
        // Skipped at steady full gain, where multiplying would change nothing.
        if (start != 1.0f || end != 1.0f) {
            const float step = (end - start) / float(n);
            for (std::int64_t k = 0; k < n; ++k)
                for (int c = 0; c < ch; ++c) out[k * ch + c] *= start + step * float(k);
        }
        s.renderGain = end;
        // Counts fades and underruns too, so the position follows output time and not the samples
        // the lanes delivered. The add is atomic because seek and stop store to the same word.
        s.positionFrames.fetch_add(n, std::memory_order_acq_rel);
        out += samples;
        frames -= n;
    }
}

} // namespace norvi::editor
