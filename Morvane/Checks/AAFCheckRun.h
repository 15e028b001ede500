#pragma once
#include "Morvane/CFB/CFBFile.h"
#include "Morvane/Checks/AAFCheckMilestone.h"
#include "Morvane/Models/AAFCheckResult.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>

namespace morvane {

// The file check: opens a file, gathers its snapshot and builds the check result. Files that are
// not containers, or compound files that are not AAF, give degraded results; a file that cannot be
// opened throws morvane::AAFParseError::truncated, and a damaged compound file throws the reader's error.
// Runs synchronously on the caller's thread; the facade runs it on the worker pool.
class AAFCheckRun {
public:
    // Called synchronously on the checking thread.
    using Progress = std::function<void(AAFCheckMilestone)>;

    static morvane::AAFCheckResult check(const std::filesystem::path& file, const Progress& progress = {},
                                         const CFBFile::CancellationCheck& checkCancelled = {});

    // The degraded result of a compound file without AAF content of `size` bytes.
    static morvane::AAFCheckResult compoundNonAAFResult(const std::filesystem::path& file, std::int64_t size,
                                                        std::chrono::steady_clock::time_point started,
                                                        const Progress& progress);
    // "N bytes", or the size in decimal multiples of 1000 with one decimal ("1.5 MB").
    static std::string byteCountText(std::int64_t size);

private:
    static morvane::AAFCheckResult degraded(morvane::CheckEntry container, const std::filesystem::path& file,
                                            std::int64_t size, std::chrono::steady_clock::time_point started,
                                            const Progress& progress);
};

} // namespace morvane
