#pragma once
// The file a clip's media URL names ("file:///Media/A%2001.wav" is "/Media/A 01.wav"); text that is
// not a file URL is taken as a path already.
#include <filesystem>
#include <string_view>

namespace kadro {

struct ClipMediaPath {
    ClipMediaPath() = delete;

    static std::filesystem::path of(std::string_view url);
};

} // namespace kadro
