#include "KadroApp/AAF/ExtractionShortfallReport.h"

#include "KadroShared/Core/Utils/NumberText.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

namespace kadro {

namespace fs = std::filesystem;

bool ExtractionShortfallReport::holdsAudio(const morvane::AAFSessionPayload::Clip& clip) {
    if (!clip.extractedEssencePath || clip.extractedEssencePath->empty()) return false;
    std::error_code error;
    const auto size = fs::file_size(*clip.extractedEssencePath, error);
    return !error && size > 0;
}

std::optional<morvane::AAFSessionPayload::ExtractionShortfall>
ExtractionShortfallReport::of(const morvane::AAFSessionPayload& payload,
                              const std::optional<std::string>& folderProblem) {
    std::vector<std::string> missing;
    std::size_t all = 0;
    for (const auto& track : payload.tracks)
        for (const auto& clip : track.clips) {
            ++all;
            if (!holdsAudio(clip)) missing.push_back(clip.name);
        }
    if (missing.empty() || (missing.size() == all && !folderProblem)) return std::nullopt;
    std::string names;
    for (std::size_t i = 0; i < missing.size() && i < namedInMessage; ++i)
        names += (i ? ", " : "") + ("\"" + missing[i] + "\"");
    if (missing.size() > namedInMessage)
        names += " and " + std::to_string(missing.size() - namedInMessage) + " more";
    const std::string why = folderProblem ? *folderProblem : "their media could not be found or read";
    std::string message = "The audio of " + decimalText(missing.size()) + " of " +
                          countText(all, "clip", "clips") + " was not extracted: " + why +
                          ". Classification and waveforms leave them out: " + names + ".";
    return morvane::AAFSessionPayload::ExtractionShortfall{std::move(message), std::move(missing)};
}

std::uintmax_t ExtractionShortfallReport::largestFile(const morvane::AAFSessionPayload& payload) {
    std::uintmax_t largest = 0;
    for (const auto& track : payload.tracks)
        for (const auto& clip : track.clips)
            if (holdsAudio(clip)) {
                std::error_code error;
                largest = std::max(largest, fs::file_size(*clip.extractedEssencePath, error));
            }
    return largest;
}

std::optional<fs::filesystem_error> ExtractionShortfallReport::folderRefusal(const fs::path& folder,
                                                                             std::uintmax_t room) {
    const fs::path probe = folder / ".kadro-space-probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return fs::filesystem_error("cannot write", probe, std::error_code(errno, std::generic_category()));
    // As much as a short clip: a disk with a few bytes left refuses it as a full one.
    const std::string block(64 * 1024, '\0');
    int error = 0;
    errno = 0;
    if (::write(fd, block.data(), block.size()) != static_cast<ssize_t>(block.size()))
        error = errno ? errno : ENOSPC;
    if (!error && ::fsync(fd) != 0) error = errno;
    ::close(fd);
    std::error_code ignored;
    fs::remove(probe, ignored);
    // A failed write's temporary is gone again: less room than one more file like those written is full.
    struct statvfs disk {};
    if (!error && ::statvfs(folder.c_str(), &disk) == 0 &&
        static_cast<std::uintmax_t>(disk.f_bavail) * disk.f_frsize < room)
        error = ENOSPC;
    if (!error) return std::nullopt;
    return fs::filesystem_error("cannot write", probe, std::error_code(error, std::generic_category()));
}

} // namespace kadro
