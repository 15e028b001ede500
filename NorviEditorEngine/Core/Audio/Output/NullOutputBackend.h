#pragma once
#include "NorviEditorEngine/Core/Audio/Output/AudioOutputBackend.h"

namespace norvi::editor {

// An output for tests: scripted devices and rates, a start that can fail, injected configuration
// changes, and `render`, which the test calls as the audio thread would.
class NullOutputBackend final : public AudioOutputBackend {
public:
    explicit NullOutputBackend(std::vector<OutputDevice> devices = {{"null", "Null Output", 48000}},
                               std::optional<std::string> defaultID = "null");

    std::vector<OutputDevice> devices() override { return devices_; }
    void bind(const std::optional<std::string>& id) override;
    double deviceRate() override;
    std::optional<std::string> start(double sampleRate, int channels, RenderBlock render) override;
    void stop() override;
    bool isRunning() const override { return running_; }
    void setConfigurationChangeHandler(std::function<void()> handler) override { handler_ = std::move(handler); }

    // Scripting.
    void setDevices(std::vector<OutputDevice> devices, std::optional<std::string> defaultID);
    void failStarts(std::optional<std::string> error) { startError_ = std::move(error); }
    // Runs the change handler as the main thread would.
    void changeConfiguration();

    // One render call of `frames` frames; the interleaved output (empty while stopped).
    std::vector<float> render(std::int64_t frames);

    const std::optional<std::string>& boundID() const { return bound_; }
    double streamRate() const { return streamRate_; }
    int streamChannels() const { return channels_; }

private:
    std::vector<OutputDevice> devices_;
    std::optional<std::string> default_;
    std::optional<std::string> bound_;
    std::optional<std::string> startError_;
    std::function<void()> handler_;
    RenderBlock render_;
    bool running_ = false;
    double streamRate_ = 0;
    int channels_ = 0;
};

} // namespace norvi::editor
