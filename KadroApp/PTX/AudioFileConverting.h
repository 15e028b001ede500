#pragma once
#include <asio/awaitable.hpp>
#include <optional>
#include <string>

namespace kadro {

// Makes playable copies of media files for the panel's player.
class AudioFileConverting {
public:
    virtual ~AudioFileConverting() = default;

    // The path of a playable WAV copy of the file at `sourcePath`, or none when none could be made.
    virtual asio::awaitable<std::optional<std::string>> playableCopy(std::string sourcePath) = 0;
};

} // namespace kadro
