#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace norvi::editor {

// An output device: `id` is stable across runs (the sink's name).
struct OutputDevice {
    std::string id;
    std::string name;
    double sampleRate = 0;
    bool operator==(const OutputDevice&) const = default;
};

// Where rendered audio leaves the process. Main thread, except the render block, which the backend
// calls on its audio thread with interleaved float frames to fill.
class AudioOutputBackend {
public:
    using RenderBlock = std::function<void(float* interleaved, std::int64_t frames)>;

    virtual ~AudioOutputBackend() = default;

    virtual std::vector<OutputDevice> devices() = 0;
    // Binds the device with that id; an absent, empty or unknown id binds the default device, and
    // without a default the binding stays as it is. Takes effect at the next start.
    virtual void bind(const std::optional<std::string>& id) = 0;
    // The bound device's rate, 0 when nothing is bound.
    virtual double deviceRate() = 0;
    // Starts the stream; the error's text on failure.
    virtual std::optional<std::string> start(double sampleRate, int channels, RenderBlock render) = 0;
    // Stops the stream; when it returns the render block is not running and will not be called.
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;
    // Called on the main thread after the bound device changed or went away.
    virtual void setConfigurationChangeHandler(std::function<void()> handler) = 0;
};

} // namespace norvi::editor
