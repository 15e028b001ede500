#pragma once
// The record of the renamed AAF copies written beside their sources, so that a copy outlives no job: one
// small file per copy in the product's folder ("AAFCopies"), written before the copy and removed with
// it. The daemon sweeps at start-up what a job that ended without its clean-up (a crash) left behind.
#include <cstddef>
#include <filesystem>

namespace kadro {

class AAFCopyLedger {
public:
    // The product's ledger, under the application-support folder of the moment.
    static std::filesystem::path folder();

    // Records a copy about to be written; throws std::filesystem::filesystem_error when it cannot.
    static void record(const std::filesystem::path& copy);
    // Removes a recorded copy and its record; a path that was never recorded is left alone. Never fails.
    static void discard(const std::filesystem::path& copy) noexcept;
    // Removes every recorded copy that is still there, and the records; the number of copies removed.
    // Only files named as copies are ("<stem>.kadro-XXXXXXXX.<ext>"). Never fails.
    static std::size_t sweep() noexcept;
};

} // namespace kadro
