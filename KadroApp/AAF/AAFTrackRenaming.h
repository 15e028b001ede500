#pragma once
// A patched copy of an AAF whose sound tracks carry other names, or whose start timecode is moved.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace kadro {

class AAFTrackRenaming {
public:
    virtual ~AAFTrackRenaming() = default;

    // Keys of `renaming` are 0-based positions among the timeline's sound tracks. Returns the copy,
    // which the caller owns; the source is never changed. Blocking: call it off the main executor.
    virtual std::filesystem::path copy(const std::filesystem::path& of,
                                       const std::map<std::int64_t, std::string>& renaming,
                                       std::int64_t shiftFrames, std::int64_t shiftFrameRate) const = 0;
    // The same copy in a new job folder of the import's temporary files, never beside the source.
    virtual std::filesystem::path copyToJobFolder(const std::filesystem::path& of,
                                                  const std::map<std::int64_t, std::string>& renaming,
                                                  std::int64_t shiftFrames, std::int64_t shiftFrameRate) const = 0;
};

} // namespace kadro
