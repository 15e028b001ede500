#pragma once
#include "Morvane/Models/AAFSessionPayload.h"

#include <exception>
#include <filesystem>
#include <mutex>
#include <vector>

namespace morvane {

// The files one extraction run set out to write and did not, each with why: the write's own error
// (a full disk, an I/O error), a tool's failure, or an embedded stream the container cannot give back.
// Shared by the run's jobs; safe to use from any thread.
class ExtractionFailures {
public:
    using Failure = AAFSessionPayload::WriteFailure;

    // Notes `file` as not written because of `error` (a cancellation is not noted).
    void note(const std::filesystem::path& file, std::exception_ptr error);
    void noteDamagedStream(const std::filesystem::path& file);
    // `file` was written but holds nothing.
    void noteEmpty(const std::filesystem::path& file);

    std::vector<Failure> all() const;

    // The errno value a failure carries: a file system error's, a tool's failed write; 0 for others.
    static int errorNumber(std::exception_ptr error);

private:
    void add(Failure failure);

    mutable std::mutex mutex_;
    std::vector<Failure> failures_;
};

} // namespace morvane
