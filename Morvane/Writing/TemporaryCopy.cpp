/*
 * Builds the working copy in two steps: the temporary file is set up with the source's permission
 * bits, then filled with its contents. Filesystem errors from either step or from the commit are
 * turned into AAFWriteError.
 */
#include "Morvane/Writing/TemporaryCopy.h"
#include "Morvane/Writing/AAFWriteError.h"

#include <system_error>

namespace fs = std::filesystem;

namespace morvane {
namespace {

// The copy keeps the source's permissions.
kadro::AtomicFile temporaryFor(const fs::path& source, const fs::path& destination) {
    std::error_code ec;
    const auto permissions = fs::status(source, ec).permissions();
    if (ec) throw AAFWriteError::unwritable(ec.message());
    try {
        return kadro::AtomicFile(destination, static_cast<mode_t>(permissions & fs::perms::mask));
    } catch (const fs::filesystem_error& error) {
        throw AAFWriteError::unwritable(error.code().message());
    }
}

} // namespace

TemporaryCopy::TemporaryCopy(const fs::path& source, const fs::path& destination)
    : file_(temporaryFor(source, destination)) {
    std::error_code ec;
    // If copying fails, file_ is already constructed, so its destructor still runs when the
    // constructor throws.
    fs::copy_file(source, file_.temporaryPath(), fs::copy_options::overwrite_existing, ec);
    if (ec) throw AAFWriteError::unwritable(ec.message());
}

void TemporaryCopy::commit() {
    try {
        file_.commit();
    } catch (const fs::filesystem_error& error) {
        throw AAFWriteError::unwritable(error.code().message());
    }
}

bool isSameFile(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    // A lookup error, such as when neither path exists, counts as not the same file.
    return fs::equivalent(a, b, ec) && !ec;
}

} // namespace morvane
