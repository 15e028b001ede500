#pragma once
#include "KadroShared/Core/Async/Executor.h"
#include "NorviEditorEngine/Core/Audio/Output/AudioOutputBackend.h"

#include <atomic>
#include <memory>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;
struct pa_operation;

namespace norvi::editor {

// Output through a PulseAudio server: asynchronous API on a threaded main loop, one float stream whose
// write callback runs the render block. Devices are sinks, identified by their names. Configuration
// changes (the bound sink removed, the stream moved or lost) reach the handler on `mainExecutor`.
class PulseOutputBackend final : public AudioOutputBackend {
public:
    // `server`: a server address, or the default server.
    explicit PulseOutputBackend(kadro::Executor mainExecutor, std::optional<std::string> server = std::nullopt);
    ~PulseOutputBackend() override;
    PulseOutputBackend(const PulseOutputBackend&) = delete;
    PulseOutputBackend& operator=(const PulseOutputBackend&) = delete;

    // Whether a server answered.
    bool isConnected() const { return connected_; }
    const std::optional<std::string>& boundID() const { return bound_; }

    std::vector<OutputDevice> devices() override;
    void bind(const std::optional<std::string>& id) override;
    double deviceRate() override;
    std::optional<std::string> start(double sampleRate, int channels, RenderBlock render) override;
    void stop() override;
    bool isRunning() const override { return running_.load(std::memory_order_acquire); }
    void setConfigurationChangeHandler(std::function<void()> handler) override;
    // Called on `mainExecutor` after a sink was added or removed.
    void setDeviceListChangeHandler(std::function<void()> handler);

private:
    struct SinkEntry {
        OutputDevice device;
        std::uint32_t index;
    };
    void connect();
    std::vector<SinkEntry> sinks();
    std::optional<std::string> defaultSinkName();
    void awaitOperation(pa_operation* operation);
    void reportChange();           // main loop thread
    void reportDeviceListChange(); // main loop thread
    static void onWrite(pa_stream* stream, std::size_t bytes, void* self);

    kadro::Executor main_;
    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    bool connected_ = false;
    std::optional<std::string> bound_;
    std::atomic<std::uint32_t> boundIndex_{~0u};
    RenderBlock render_;
    int channels_ = 2;
    std::atomic<bool> running_{false};
    std::shared_ptr<std::function<void()>> handler_ = std::make_shared<std::function<void()>>();
    std::shared_ptr<std::atomic<bool>> changePosted_ = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<std::function<void()>> deviceListHandler_ = std::make_shared<std::function<void()>>();
};

} // namespace norvi::editor
