/*
 * Plays a file by letting a prefetcher fill a ring that the render block empties on the audio
 * thread. Both sides meet only in RenderState, through atomics and a ring view that load replaces
 * after stopping the output. Each schedule opens a new epoch: it disarms the block, waits until
 * the block is known to be idle, and arms it again once the prefetcher calls back. Playing and
 * armed are separate conditions, and sound needs both.
 */
#include "NorviEditorEngine/Core/Audio/AVAudioEnginePlayer.h"

#include "NorviEditorEngine/Core/Audio/AudioFileLoadingError.h"

#include <algorithm>
#include <sndfile.h>

namespace norvi::editor {

// Shared with the render block: the play and arm words, and the frames played since the last scheduling.
struct AVAudioEnginePlayer::RenderState {
    SampleRingBuffer::RenderView view;
    int channels = 2;
    std::atomic<bool> playing{false};
    // Epoch and flag share one word so that a single load or exchange sees them together: epoch 5
    // is 10 disarmed and 11 armed.
    std::atomic<std::uint64_t> armWord{0}; // epoch << 1 | armed
    // The latest epoch for which the block has put out silence, and so left the ring alone.
    std::atomic<std::uint64_t> idleEpoch{0};
    std::atomic<bool> outputRunning{false};
    std::atomic<std::int64_t> elapsed{0};
};

AVAudioEnginePlayer::AVAudioEnginePlayer(AudioOutputBackend& backend, kadro::Clock& clock)
    : backend_(backend), clock_(clock), state_(std::make_shared<RenderState>()) {}

AVAudioEnginePlayer::~AVAudioEnginePlayer() {
    // The output stops first, so that rendering ends before the prefetcher goes.
    stopOutput();
    prefetcher_.reset();
}

std::int64_t AVAudioEnginePlayer::currentFrame() const {
    // A held frame, set while paused or stopped, overrides the running count.
    if (heldFrame_) return *heldFrame_;
    return clock.absoluteFrame(state_->elapsed.load(std::memory_order_acquire));
}

void AVAudioEnginePlayer::load(const std::filesystem::path& url) {
    stop();
    SF_INFO info{};
    SNDFILE* handle = sf_open(url.c_str(), SFM_READ, &info);
    if (!handle) throw AudioFileLoadingError::couldNotOpen(sf_error(nullptr));
    sf_close(handle);
    if (info.channels < 1 || info.samplerate < 1) throw AudioFileLoadingError::couldNotReadFormat(SF_ERR_MALFORMED_FILE);

    // Everything that can reject the file lies above, so the earlier one is still in place when an
    // exception leaves.
    prefetcher_.reset();
    file_ = url;
    channels_ = std::min(info.channels, 8);
    clock = PlaybackClock{0, double(info.samplerate), info.frames};
    // Half a second, counted in samples: 44100 Hz stereo gives 22050 * 2 = 44100.
    ring_ = std::make_shared<SampleRingBuffer>(std::int64_t(info.samplerate) / 2 * channels_);
    state_->view = ring_->renderView();
    state_->channels = channels_;
    prefetcher_ = std::make_unique<TrackPrefetcher>(clock.sampleRate, channels_, 4096, clock_);
    TrackClip whole;
    whole.sourceURL = url;
    whole.duration = double(info.frames) / info.samplerate;
    Track track;
    track.clips = {whole};
    prefetcher_->configure({track}, {ring_}, 0, {});
    schedule(0);
}

void AVAudioEnginePlayer::schedule(std::int64_t frame) {
    const std::uint64_t epoch = ++epoch_;
    // Disarming must come before the prefetcher's seek, or the block could go on reading the ring
    // during the refill.
    state_->armWord.store(epoch << 1, std::memory_order_release);
    state_->elapsed.store(0, std::memory_order_release);
    clock.seekFrame = frame;
    if (!prefetcher_) return;
    // With the output off no block would ever acknowledge the epoch, so that case counts as idle
    // at once.
    prefetcher_->seek(frame, {[state = state_, epoch] {
                                  return !state->outputRunning.load(std::memory_order_acquire) ||
                                         state->idleEpoch.load(std::memory_order_acquire) >= epoch;
                              },
                              [state = state_, epoch] {
                                  auto expected = epoch << 1;
                                  state->elapsed.store(0, std::memory_order_release);
                                  // Succeeds only while the word still holds this epoch disarmed.
                                  // If a later schedule has already stored 12, the callback of
                                  // epoch 5 expects 10 and arms nothing.
                                  state->armWord.compare_exchange_strong(expected, (epoch << 1) | 1);
                              },
                              {}});
}

void AVAudioEnginePlayer::play() {
    if (!file_) return;
    if (!backend_.isRunning() && !startOutput()) {
        isPlaying_ = false;
        return;
    }
    heldFrame_.reset();
    state_->playing.store(true, std::memory_order_release);
    isPlaying_ = true;
}

bool AVAudioEnginePlayer::startOutput() {
    {
        backend_.bind(desiredOutputUID_);
        // Raised before the backend starts, so that a callback arriving early is already covered
        // by the idle handshake.
        state_->outputRunning.store(true, std::memory_order_release);
        // The block holds its own reference to the state, which keeps it alive as long as the
        // backend keeps the block.
        auto render = [state = state_](float* out, std::int64_t frames) {
            const auto word = state->armWord.load(std::memory_order_acquire);
            const auto samples = frames * state->channels;
            if (!state->playing.load(std::memory_order_acquire) || !(word & 1)) {
                std::fill(out, out + samples, 0.0f);
                // Published after the silence is written; a paused player acknowledges its epoch
                // this way too, so a seek can refill while paused.
                state->idleEpoch.store(word >> 1, std::memory_order_release);
                return;
            }
            SampleRingBuffer::render(state->view, out, samples);
            // Counts frames, not samples: 512 stereo frames take 1024 samples from the ring but
            // advance the position by 512.
            state->elapsed.fetch_add(frames, std::memory_order_acq_rel);
        };
        if (backend_.start(clock.sampleRate, channels_, render)) {
            state_->outputRunning.store(false, std::memory_order_release);
            return false;
        }
    }
    return true;
}

void AVAudioEnginePlayer::pause() {
    // Read before the counters below are reset, since the position is derived from them.
    heldFrame_ = currentFrame();
    state_->playing.store(false, std::memory_order_release);
    // The frames played stay counted from the held frame on.
    clock.seekFrame = *heldFrame_;
    state_->elapsed.store(0, std::memory_order_release);
    isPlaying_ = false;
}

void AVAudioEnginePlayer::stop() {
    state_->playing.store(false, std::memory_order_release);
    stopOutput();
    isPlaying_ = false;
    heldFrame_ = 0;
    schedule(0);
}

void AVAudioEnginePlayer::seek(std::int64_t toFrame) {
    if (!file_) return;
    const bool wasPlaying = isPlaying_;
    const auto start = std::clamp<std::int64_t>(toFrame, 0, clock.frameLength);
    // The playing flag is left alone, so a running player falls silent during the refill and
    // continues by itself once armed.
    schedule(start);
    if (wasPlaying) heldFrame_.reset();
    else heldFrame_ = start;
}

void AVAudioEnginePlayer::setOutputDevice(const std::optional<std::string>& uid) {
    desiredOutputUID_ = uid;
    if (!backend_.isRunning()) {
        backend_.bind(uid);
        return;
    }
    stopOutput();
    startOutput();
}

void AVAudioEnginePlayer::stopOutput() {
    backend_.stop();
    state_->outputRunning.store(false, std::memory_order_release);
}

} // namespace norvi::editor
