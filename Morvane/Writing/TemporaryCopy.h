#pragma once
#include "KadroShared/Core/Utils/AtomicFile.h"

#include <filesystem>

namespace morvane {

// A copy of a file under a fresh temporary name in the destination's folder, to be changed in place.
// It is removed when the object dies unless `commit()` has flushed it and renamed it to the destination.
class TemporaryCopy final {
public:
    // Throws unwritable when the copy cannot be made; nothing is left behind then.
    TemporaryCopy(const std::filesystem::path& source, const std::filesystem::path& destination);

    const std::filesystem::path& path() const { return file_.temporaryPath(); }
    // Replaces the destination with the copy; throws unwritable, leaving the destination as it was.
    void commit();

private:
    kadro::AtomicFile file_;
};

// Whether two locations name the same existing file (links included).
bool isSameFile(const std::filesystem::path& a, const std::filesystem::path& b);

} // namespace morvane
