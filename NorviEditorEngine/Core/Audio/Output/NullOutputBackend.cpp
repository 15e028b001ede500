/*
 * Stands in for an audio device in memory: start stores the render block, render calls it
 * synchronously on the caller's thread, and stop drops it.
 */
#include "NorviEditorEngine/Core/Audio/Output/NullOutputBackend.h"

#include <algorithm>

namespace norvi::editor {

NullOutputBackend::NullOutputBackend(std::vector<OutputDevice> devices, std::optional<std::string> defaultID)
    : devices_(std::move(devices)), default_(std::move(defaultID)), bound_(default_) {}

void NullOutputBackend::bind(const std::optional<std::string>& id) {
    const auto known = [&](const std::optional<std::string>& candidate) {
        return candidate && std::any_of(devices_.begin(), devices_.end(),
                                        [&](const OutputDevice& d) { return d.id == *candidate; });
    };
    // If neither the id nor the default is listed, the old binding stays.
    if (known(id)) bound_ = id;
    else if (known(default_)) bound_ = default_;
}

double NullOutputBackend::deviceRate() {
    for (const auto& d : devices_)
        if (bound_ && d.id == *bound_) return d.sampleRate;
    return 0;
}

std::optional<std::string> NullOutputBackend::start(double sampleRate, int channels, RenderBlock render) {
    // A failed start changes nothing, so a stream already running goes on with its old block.
    if (startError_) return startError_;
    render_ = std::move(render);
    streamRate_ = sampleRate;
    channels_ = channels;
    running_ = true;
    return std::nullopt;
}

void NullOutputBackend::stop() {
    running_ = false;
    render_ = nullptr;
}

void NullOutputBackend::setDevices(std::vector<OutputDevice> devices, std::optional<std::string> defaultID) {
    // The binding is not touched: if its device is gone from the new list, deviceRate gives 0
    // until bind picks another.
    devices_ = std::move(devices);
    default_ = std::move(defaultID);
}

void NullOutputBackend::changeConfiguration() {
    if (handler_) handler_();
}

std::vector<float> NullOutputBackend::render(std::int64_t frames) {
    if (!running_ || !render_) return {};
    std::vector<float> out(std::size_t(frames * channels_), 0.5f); // the block must write every sample
    render_(out.data(), frames);
    return out;
}

} // namespace norvi::editor
