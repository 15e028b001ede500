/*
 * Builds the errors of a tool run, each joining a failure kind and its values to a readable
 * message. The message is composed first, because the string it quotes is then moved into the
 * error.
 */
#include "Morvane/Extraction/FFmpegError.h"

namespace morvane {

FFmpegError FFmpegError::failed(std::string tool, std::int32_t code) {
    auto text = tool + " exited with code " + std::to_string(code);
    return {Case::failed, std::move(tool), code, std::move(text)};
}

FFmpegError FFmpegError::unparsableDuration(std::string text) {
    auto description = "ffprobe returned no duration: '" + text + "'";
    return {Case::unparsableDuration, std::move(text), 0, std::move(description)};
}

FFmpegError FFmpegError::timedOut(std::string tool) {
    auto text = tool + " did not finish in time and was stopped";
    return {Case::timedOut, std::move(tool), 0, std::move(text)};
}

FFmpegError FFmpegError::refusedInput(std::string path) {
    auto text = "not a regular file: " + path;
    return {Case::refusedInput, std::move(path), 0, std::move(text)};
}

} // namespace morvane
