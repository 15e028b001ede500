/*
 * Reserves a file name, lets the writer fill it, then checks that a requested timecode shift
 * really took place. The first attempt goes beside the source, with the name entered in the ledger
 * before the file exists. An ordinary failure there sends the same job to a temporary folder,
 * while a shift that moved nothing ends the job with an error. Both routes share the same writing
 * and checking steps and differ in where the copy lands and how a failed one is cleared away.
 */
#include "KadroApp/AAF/MorvaneTrackRenamer.h"

#include "KadroApp/AAF/AAFCopyLedger.h"
#include "KadroApp/AAF/AAFSessionReadingError.h"

#include "Morvane/Writing/AAFWriter.h"

#include "KadroShared/Core/Coding/Uuid.h"
#include "KadroShared/Core/Platform/ImportTempFiles.h"
#include "KadroShared/Core/Utils/Log.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace kadro {

namespace fs = std::filesystem;

namespace {

// An empty file created under `path` only when nothing (not even a link) is there yet.
struct ReservedName {
    fs::path path;
    // Device and inode together identify the file itself, so it can later be told from another
    // file that has taken the same path.
    dev_t device = 0;
    ino_t inode = 0;

    static ReservedName create(const fs::path& path) {
        // O_EXCL makes the call fail with EEXIST when the name is taken, so an existing file is
        // neither opened nor truncated. Mode 0600 limits the new file to its owner.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            throw fs::filesystem_error("cannot create the AAF copy", path,
                                       std::error_code(errno, std::generic_category()));
        struct stat st {};
        ::fstat(fd, &st);
        ::close(fd);
        return {path, st.st_dev, st.st_ino};
    }

    // Removes the file only while it is still the one reserved here (the writer did not replace it).
    void removeIfUntouched() const noexcept {
        struct stat st {};
        // lstat examines a link itself, not its target. When the name is already gone the call
        // fails and nothing is unlinked.
        if (::lstat(path.c_str(), &st) == 0 && st.st_dev == device && st.st_ino == inode)
            ::unlink(path.c_str());
    }
};

struct WrittenCopy {
    fs::path path;
    MorvaneTrackRenamer::Written result;
};

WrittenCopy writeCopy(const MorvaneTrackRenamer::Writer& writer, const fs::path& source,
                      const fs::path& destination, const std::map<std::int64_t, std::string>& renaming,
                      std::int64_t shiftFrames, std::uint32_t rate) {
    // Reserving stays outside the try: if it throws, no file was made here, so there is none to
    // remove.
    const ReservedName reserved = ReservedName::create(destination);
    try {
        return {destination, writer(source, destination, renaming, shiftFrames, rate)};
    } catch (...) {
        reserved.removeIfUntouched();
        throw;
    }
}

// A shift of 0 passes whatever the writer reports. A shift of 48 frames with 0 components moved is
// refused, since the copy would still carry the old timecode.
bool accepted(const WrittenCopy& w, std::int64_t shiftFrames) {
    return shiftFrames == 0 || w.result.timecodeComponentsShifted != 0;
}

void logWritten(const WrittenCopy& w, std::int64_t shiftFrames) {
    Log::aaf().info("[Import] Temporary AAF with " + std::to_string(w.result.renamed) +
                    " track(s) renamed, timecode shifted by " + std::to_string(shiftFrames) +
                    " frame(s): " + w.path.string());
}

} // namespace

MorvaneTrackRenamer::MorvaneTrackRenamer(Writer writer) : writer_(std::move(writer)) {
    // An empty std::function tests false, so the library's writer is installed just when the
    // caller gave none.
    if (writer_) return;
    writer_ = [](const fs::path& source, const fs::path& destination,
                 const std::map<std::int64_t, std::string>& renames, std::int64_t frames, std::uint32_t fps) {
        const auto r = morvane::AAFWriter::renameTracks(source, destination, renames, frames, fps);
        return Written{r.renamed, r.timecodeComponentsShifted};
    };
}

fs::path MorvaneTrackRenamer::besideName(const fs::path& source) {
    std::string hex = Uuid::random().text().substr(0, 8);
    // The lambda takes unsigned char because toupper is undefined for negative char values.
    std::transform(hex.begin(), hex.end(), hex.begin(), [](unsigned char c) { return std::toupper(c); });
    const std::string extension = source.has_extension() ? source.extension().string().substr(1) : "";
    return source.parent_path() / (source.stem().string() + ".kadro-" + hex + "." + extension);
}

fs::path MorvaneTrackRenamer::copy(const fs::path& of, const std::map<std::int64_t, std::string>& renaming,
                                   std::int64_t shiftFrames, std::int64_t shiftFrameRate) const {
    // Negative rates become 0 before the cast; without the clamp, -1 would turn into 4294967295.
    const auto rate = static_cast<std::uint32_t>(std::max<std::int64_t>(shiftFrameRate, 0));
    const fs::path beside = besideName(of);
    try {
        // Recorded first, so that a job which never gets to its clean-up leaves nothing there for long.
        AAFCopyLedger::record(beside);
        const WrittenCopy w = writeCopy(writer_, of, beside, renaming, shiftFrames, rate);
        if (!accepted(w, shiftFrames)) {
            AAFCopyLedger::discard(w.path);
            throw AAFSessionReadingError::timecodeNotShifted();
        }
        logWritten(w, shiftFrames);
        return w.path;
    } catch (const AAFSessionReadingError&) {
        // This clause stands before the general one so that a refused shift reaches the caller
        // instead of starting a second attempt elsewhere.
        throw;
    } catch (const std::exception& e) {
        AAFCopyLedger::discard(beside);
        Log::aaf().info(
            "[Import] Could not write the temporary AAF beside " + of.filename().string() + " (" + e.what() +
            "): writing it into the import's temporary folder, where Pro Tools may not find media "
            "stored next to the AAF");
    }
    // Reached only after an ordinary failure beside the source. The rate is passed on unclamped
    // because the other method clamps it itself.
    return copyToJobFolder(of, renaming, shiftFrames, shiftFrameRate);
}

fs::path MorvaneTrackRenamer::copyToJobFolder(const fs::path& of, const std::map<std::int64_t, std::string>& renaming,
                                              std::int64_t shiftFrames, std::int64_t shiftFrameRate) const {
    const auto rate = static_cast<std::uint32_t>(std::max<std::int64_t>(shiftFrameRate, 0));
    // The source's file name can be kept here, as the folder is newly made for this job.
    const fs::path destination = ImportTempFiles::directory() / of.filename();
    try {
        const WrittenCopy w = writeCopy(writer_, of, destination, renaming, shiftFrames, rate);
        // Thrown inside the try on purpose: the handler below then discards the rejected copy
        // before the error goes on.
        if (!accepted(w, shiftFrames)) throw AAFSessionReadingError::timecodeNotShifted();
        logWritten(w, shiftFrames);
        return w.path;
    } catch (...) {
        ImportTempFiles::discard(destination); // the job folder made just now, with what is in it
        throw;
    }
}

} // namespace kadro
