#pragma once
#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Utils/LogChannel.h"
#include "NorviEditorEngine/Core/Audio/Mixing/MixerConfiguration.h"
#include "NorviEditorEngine/Core/Audio/Mixing/SampleRingBuffer.h"
#include "NorviEditorEngine/Core/Audio/Mixing/TrackPrefetcher.h"
#include "NorviEditorEngine/Core/Audio/Output/AudioOutputBackend.h"
#include "NorviEditorEngine/Core/Protocols/MultiTrackPlaying.h"

#include <array>
#include <atomic>
#include <memory>

namespace norvi::editor {

// The editor's multitrack player: every lane streams from its files through a lock-free ring that the
// prefetcher keeps filled; the render block mixes the rings with the lane gains and a 5 ms master ramp,
// without locks or allocation. Main thread, except the render block (audio thread).
class StreamingMixPlayer final : public MultiTrackPlaying {
public:
    static constexpr std::int64_t maxFramesPerChunk = 16384;

    StreamingMixPlayer(MixerConfiguration configuration, AudioOutputBackend& backend, kadro::Clock& clock);
    ~StreamingMixPlayer() override;
    StreamingMixPlayer(const StreamingMixPlayer&) = delete;
    StreamingMixPlayer& operator=(const StreamingMixPlayer&) = delete;

    bool isPlaying() const override;
    std::optional<std::string> outputFailure() const override { return outputFailure_; }
    double currentTime() const override;
    void setTracks(const std::vector<Track>& tracks) override;
    void setGains(const std::unordered_map<kadro::Uuid, float>& gains) override;
    void play() override;
    void pause() override;
    void stop() override;
    void seek(double toTime) override;
    void setOutputDevice(const std::optional<std::string>& uid) override;

    double outputSampleRate() const { return outputRate_; }
    const MixerConfiguration& configuration() const { return config_; }

    // One lane of a render call: reads `samples` from the ring (skipping first what an earlier underrun
    // still owes, so the lane stays in step with the playhead; missing samples are silent) and adds them
    // scaled by `gain` to `out`.
    static void mixLane(const SampleRingBuffer::RenderView& view, float gain, float* scratch, float* out,
                        std::int64_t samples) noexcept;

private:
    struct RenderState;

    void render(float* out, std::int64_t frames) noexcept;
    void ensureRingCount(std::int64_t count);
    void bindOutputDevice();
    void rebuildGraph(double rate);
    void handleConfigurationChange();
    void applyConfiguration(double rate);
    bool startOutput();
    void stopOutput();
    // Clears the arm; the handoff lets the prefetcher reset the rings once the render block let go.
    TrackPrefetcher::Handoff disarm();

    AudioOutputBackend& backend_;
    kadro::Clock& clock_;
    const MixerConfiguration requested_;
    MixerConfiguration config_;
    double outputRate_ = 44100;
    std::optional<std::string> outputFailure_; // the last start's error
    int channels_ = 2;
    std::optional<std::string> desiredOutputUID_;
    std::vector<Track> currentTracks_;
    std::vector<std::shared_ptr<SampleRingBuffer>> rings_;
    std::int64_t ringSampleCapacity_ = 0;
    std::vector<kadro::Uuid> trackIDs_;
    std::unordered_map<kadro::Uuid, std::int64_t> laneIndexByID_;
    std::uint64_t armEpoch_ = 0;
    std::shared_ptr<RenderState> state_;
    std::unique_ptr<TrackPrefetcher> prefetcher_;
    kadro::LogChannel log_;
};

} // namespace norvi::editor
