#pragma once
#include "KadroShared/Core/Async/Clock.h"
#include "NorviEditorEngine/Core/Audio/Mixing/SampleRingBuffer.h"
#include "NorviEditorEngine/Core/Audio/Mixing/TrackPrefetcher.h"
#include "NorviEditorEngine/Core/Audio/Output/AudioOutputBackend.h"
#include "NorviEditorEngine/Core/Audio/PlaybackClock.h"
#include "NorviEditorEngine/Core/Protocols/AudioPlaying.h"

#include <atomic>
#include <memory>

namespace norvi::editor {

// Plays one audio file at its own rate through the output backend, from one ring that a prefetcher
// fills. Main thread, except the render block (audio thread).
class AVAudioEnginePlayer final : public AudioPlaying {
public:
    AVAudioEnginePlayer(AudioOutputBackend& backend, kadro::Clock& clock);
    ~AVAudioEnginePlayer() override;
    AVAudioEnginePlayer(const AVAudioEnginePlayer&) = delete;
    AVAudioEnginePlayer& operator=(const AVAudioEnginePlayer&) = delete;

    bool isPlaying() const override { return isPlaying_; }
    std::int64_t currentFrame() const override;
    // Throws AudioFileLoadingError when the file cannot be opened; the earlier file then stays, stopped.
    void load(const std::filesystem::path& url) override;
    void play() override;
    void pause() override;
    void stop() override;
    void seek(std::int64_t toFrame) override;
    void setOutputDevice(const std::optional<std::string>& uid) override;

private:
    struct RenderState;

    // Schedules the file from `frame`: the ring is refilled from there and played once it is.
    void schedule(std::int64_t frame);
    bool startOutput();
    void stopOutput();

    AudioOutputBackend& backend_;
    kadro::Clock& clock_;
    std::optional<std::filesystem::path> file_;
    int channels_ = 2;
    PlaybackClock clock{0, 44100, 0};
    bool isPlaying_ = false;
    std::optional<std::int64_t> heldFrame_ = 0;
    std::optional<std::string> desiredOutputUID_;
    std::uint64_t epoch_ = 0;
    std::shared_ptr<RenderState> state_;
    std::shared_ptr<SampleRingBuffer> ring_;
    std::unique_ptr<TrackPrefetcher> prefetcher_;
};

} // namespace norvi::editor
