#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace norvi::editor {

// The engine's single-file player. Main thread only; only `load` throws.
class AudioPlaying {
public:
    virtual ~AudioPlaying() = default;
    virtual bool isPlaying() const = 0;
    virtual std::int64_t currentFrame() const = 0;
    virtual void load(const std::filesystem::path& url) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void seek(std::int64_t toFrame) = 0;
    virtual void setOutputDevice(const std::optional<std::string>& uid) = 0;
};

} // namespace norvi::editor
