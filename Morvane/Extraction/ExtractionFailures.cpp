/*
 * Collects, from concurrent jobs, the files an extraction did not write properly, each reduced to
 * a path, an errno value and a damaged-stream flag. The three note functions build an entry and
 * pass it to the locked add, and all hands out a copy taken under the same lock.
 */
#include "Morvane/Extraction/ExtractionFailures.h"

#include "Morvane/Extraction/ExtractionCancelled.h"
#include "Morvane/Extraction/ExtractionError.h"

#include <cerrno>
#include <system_error>

namespace fs = std::filesystem;

namespace morvane {

void ExtractionFailures::note(const fs::path& file, std::exception_ptr error) {
    // This test must come first, since errorNumber rethrows the pointer and may not be given a
    // null one.
    if (!error || isCancellation(error)) return;
    add({file.string(), errorNumber(error), false});
}

void ExtractionFailures::noteDamagedStream(const fs::path& file) {
    add({file.string(), 0, true});
}

void ExtractionFailures::noteEmpty(const fs::path& file) {
    add({file.string(), 0, false});
}

std::vector<ExtractionFailures::Failure> ExtractionFailures::all() const {
    const std::lock_guard lock(mutex_);
    return failures_;
}

int ExtractionFailures::errorNumber(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ExtractionError& e) {
        // Only a failed write carries an errno value here; in a failed tool run, code is an exit
        // status.
        return e.kind() == ExtractionFailure::writeFailed ? e.code() : 0;
    } catch (const std::system_error& e) {
        // Other categories number their errors differently, so their values are not errno values.
        return e.code().category() == std::generic_category() || e.code().category() == std::system_category()
                   ? e.code().value()
                   : 0;
    } catch (const std::bad_alloc&) {
        return ENOMEM;
    } catch (...) {
        return 0;
    }
}

void ExtractionFailures::add(Failure failure) {
    const std::lock_guard lock(mutex_);
    failures_.push_back(std::move(failure));
}

} // namespace morvane
