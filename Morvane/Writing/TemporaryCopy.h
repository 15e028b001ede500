#pragma once
#include <filesystem>

namespace morvane {

// A copy of a file under a fresh temporary name in the destination's folder. It is removed when
// the object dies unless `commit()` has renamed it to the destination.
class TemporaryCopy final {
public:
    // Throws unwritable when the copy cannot be made; nothing is left behind then.
    TemporaryCopy(const std::filesystem::path& source, const std::filesystem::path& destination);
    ~TemporaryCopy();
    TemporaryCopy(const TemporaryCopy&) = delete;
    TemporaryCopy& operator=(const TemporaryCopy&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Renames the copy to the destination, replacing what was there.
    void commit();

private:
    std::filesystem::path path_;
    std::filesystem::path destination_;
    bool committed_ = false;
};

// Whether two locations name the same existing file (links included).
bool isSameFile(const std::filesystem::path& a, const std::filesystem::path& b);

} // namespace morvane
