#pragma once
// Removes the job folders under the import temporary root that were last changed more than `olderThan`
// ago (extractions are kept for the panel and never removed by their reader). Run once at start-up.
#include <chrono>
#include <cstddef>
#include <filesystem>

namespace kadro {

class ExtractionFolderSweep {
public:
    static constexpr std::chrono::hours defaultAge{24 * 7};

    // The number of folders removed. Links and plain files in the root are left alone; never fails.
    static std::size_t sweep(std::chrono::system_clock::duration olderThan = defaultAge);
    // The same over an explicit root, measured against `now`.
    static std::size_t sweep(const std::filesystem::path& root, std::filesystem::file_time_type now,
                             std::chrono::system_clock::duration olderThan);
};

} // namespace kadro
