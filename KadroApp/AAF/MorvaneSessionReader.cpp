/*
 * Reads, extracts and checks AAFs through the Morvane validator, and turns what goes wrong into
 * AAFSessionReadingError with a text for the log or the user. Each public read first refuses a
 * path that is no readable file, then wraps the library's coroutine in the mapping helpers and
 * awaits it. Extraction also owns a job folder: it is either discarded or handed to
 * ExtractionFolders before the result or the error leaves. The payload is corrected against the
 * files on disk before that choice is made.
 */
#include "KadroApp/AAF/MorvaneSessionReader.h"

#include "KadroApp/AAF/ExtractionFolders.h"
#include "KadroApp/AAF/ExtractionShortfallReport.h"

// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "Morvane/Validator/NativeAAFValidator.h"

#include "KadroShared/Core/Utils/WorkerPool.h"
#include "KadroShared/Core/Coding/JsonText.h"
#include "KadroShared/Core/Platform/ImportTempFiles.h"
#include "KadroShared/Core/Platform/PlatformFolderError.h"
#include "KadroShared/Core/Utils/Log.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace kadro {

namespace fs = std::filesystem;

namespace {

// Runs a library call, turning its parse error into unreadableFile with one log line.
template <class T> asio::awaitable<T> mappingParseErrors(const fs::path& file, asio::awaitable<T> call) {
    // The error is copied out so that the logging and the new throw come after the handler has
    // ended. Exceptions of other types pass through unchanged.
    std::optional<morvane::AAFParseError> parseError;
    try {
        co_return co_await std::move(call);
    } catch (const morvane::AAFParseError& e) {
        parseError = e;
    }
    Log::aaf().error("Cannot read " + file.filename().string() + ": " + parseError->technicalDetail());
    throw AAFSessionReadingError::unreadableFile(*parseError);
}

// Being noreturn lets callers that must give a value end with this call.
[[noreturn]] void unexpectedExport(const fs::path& file, const std::string& description) {
    Log::aaf().error("Unexpected Morvane export for " + file.filename().string() + ": " + description);
    throw AAFSessionReadingError::unexpectedExport(description);
}

// Runs a library call whose record is decoded from its document, turning a document whose values do
// not fit the record into unexpectedExport with one log line.
template <class T> asio::awaitable<T> mappingDecodingErrors(const fs::path& file, asio::awaitable<T> call) {
    std::string description;
    try {
        co_return co_await std::move(call);
    } catch (const DecodingError& e) {
        description = e.what();
    }
    unexpectedExport(file, description);
}

// Both counts stay zero when there is no payload, which the extraction relies on to discard the
// folder of a failed read.
struct ClipCounts {
    std::size_t extracted = 0;
    std::size_t all = 0;
};

ClipCounts countClips(const morvane::AAFSessionPayload& payload) {
    ClipCounts counts;
    for (const auto& track : payload.tracks)
        for (const auto& clip : track.clips) {
            ++counts.all;
            if (ExtractionShortfallReport::holdsAudio(clip)) ++counts.extracted;
        }
    return counts;
}

// A clip whose file is missing or holds nothing is handed on without one.
void forgetEmptyFiles(morvane::AAFSessionPayload& payload) {
    for (auto& track : payload.tracks)
        for (auto& clip : track.clips)
            if (clip.extractedEssencePath && !ExtractionShortfallReport::holdsAudio(clip))
                clip.extractedEssencePath.reset();
}

} // namespace

void MorvaneSessionReader::requireReadableFile(const fs::path& file) {
    const auto quoted = Log::quoted(file.string());
    // Checked ahead of the status call, which would report an empty path as a missing file with no
    // name to show.
    if (file.empty()) throw AAFSessionReadingError::unreadablePath("No AAF file was given.");
    std::error_code error;
    // Links are followed here, so a link to a regular file is accepted. An error leaves a status
    // that does not count as existing.
    const auto status = fs::status(file, error);
    if (!fs::exists(status))
        throw AAFSessionReadingError::unreadablePath("The file " + quoted + " does not exist.");
    if (fs::is_directory(status))
        throw AAFSessionReadingError::unreadablePath(quoted + " is a folder, not an AAF file.");
    if (!fs::is_regular_file(status))
        throw AAFSessionReadingError::unreadablePath(quoted + " is not a regular file.");
    if (::access(file.c_str(), R_OK) != 0)
        throw AAFSessionReadingError::unreadablePath("The file " + quoted + " cannot be read: " +
                                                     std::strerror(errno) + ".");
}

std::string MorvaneSessionReader::toolPath(std::string_view name) const {
    return bundledTools_.tool(name).string();
}

morvane::AAFSessionPayload MorvaneSessionReader::decodePayload(std::string_view json, const fs::path& file) {
    std::string description;
    try {
        // Text that is not JSON and JSON that does not fit the record end in the same
        // unexpectedExport.
        return decode<morvane::AAFSessionPayload>(parseJsonText(json));
    } catch (const std::exception& e) {
        description = e.what();
    }
    unexpectedExport(file, description);
}

asio::awaitable<morvane::AAFSessionPayload> MorvaneSessionReader::session(fs::path of) {
    requireReadableFile(of);
    const morvane::NativeAAFValidator validator;
    auto reading = validator.session(of, WorkerPool::shared());
    // The helpers take the path by reference and start only when awaited. The path, the validator
    // and the wrapped calls all live in this coroutine's frame, so the chain has to be awaited
    // here and not returned to the caller.
    auto mapped = mappingParseErrors(of, std::move(reading));
    auto decoded = mappingDecodingErrors(of, std::move(mapped));
    co_return co_await std::move(decoded);
}

// A file system refusal in and around the import folder, in the user's words; the common folder is named.
std::string MorvaneSessionReader::folderProblem(const fs::filesystem_error& e) {
    const int error = e.code().value();
    fs::path named = e.path1();
    // Climbs from the failed file to the common import folder, so a refusal on a clip deep in a
    // job folder names the folder the user can act on. The root directory is its own parent, hence
    // the second condition.
    while (named.has_parent_path() && named != named.parent_path() &&
           named.filename() != ImportTempFiles::rootName)
        named = named.parent_path();
    // A path outside the import folder has been climbed to its top by now, so the original is
    // named again.
    if (named.filename() != ImportTempFiles::rootName) named = e.path1();
    const std::string why = error == EROFS                     ? "is on a disk that is read-only"
                            : error == EACCES || error == EPERM ? "cannot be written to"
                            : error == ENOSPC || error == EDQUOT ? "is on a disk that is full"
                            : error == EIO ? "is on a disk that failed to write (an input/output error)"
                            : error == ENOTDIR ? "is not a folder"
                                               : "cannot be used (" + e.code().message() + ")";
    // A clause without a capital or a full stop, because callers set it inside longer sentences
    // and reasons() may join several with semicolons.
    return "the temporary folder " + Log::quoted(named.string()) + " " + why;
}

AAFSessionReadingError MorvaneSessionReader::extractionFolderRefusal(const fs::filesystem_error& e) {
    return AAFSessionReadingError::extractionFolderUnusable("The audio cannot be extracted: " + folderProblem(e) +
                                                            ".");
}

fs::path MorvaneSessionReader::extractionFolder() {
    try {
        // Both kinds of refusal become extractionFolderUnusable, so callers have a single error to
        // handle whether the folder was refused or the platform could not name it.
        return ImportTempFiles::directory();
    } catch (const fs::filesystem_error& e) {
        throw extractionFolderRefusal(e);
    } catch (const PlatformFolderError& e) {
        throw AAFSessionReadingError::extractionFolderUnusable(
            std::string("The audio cannot be extracted: the ") + e.what() + ".");
    }
}

asio::awaitable<morvane::AAFSessionPayload> MorvaneSessionReader::extractSession(fs::path of) {
    // Comes before the folder is asked for, so a bad path ends the call with no job folder to
    // clear away.
    requireReadableFile(of);
    const fs::path folder = extractionFolder();
    const morvane::NativeAAFValidator validator;
    auto extracting = validator.extractSession(of, folder, true, toolPath("ffmpeg"), toolPath("ffprobe"));
    auto mapped = mappingParseErrors(of, std::move(extracting));
    auto decoded = mappingDecodingErrors(of, std::move(mapped));
    // The result and the failure are set aside instead of leaving at once, because the job folder
    // must be dealt with on both paths.
    std::optional<morvane::AAFSessionPayload> read;
    std::exception_ptr failure;
    try {
        read = co_await std::move(decoded);
    } catch (const fs::filesystem_error& e) {
        // A disk that fills up while the audio is written.
        failure = std::make_exception_ptr(extractionFolderRefusal(e));
    } catch (...) {
        failure = std::current_exception();
    }
    // A refused read leaves nothing behind, nor one that extracted nothing; the panel's audio is kept.
    if (read) forgetEmptyFiles(*read);
    // Counted from the files on disk, not from what the library reports.
    const ClipCounts counts = read ? countClips(*read) : ClipCounts{};
    // Clips left without audio are said, with the reasons their writes failed (a full disk).
    std::optional<fs::filesystem_error> refused;
    if (read) {
        for (const auto& failed : read->writeFailures)
            Log::aaf().error("Not extracted: " + fs::path(failed.file).filename().string() + ": " +
                             (failed.damagedStream ? std::string("damaged stream")
                              : failed.errorNumber ? std::strerror(failed.errorNumber)
                                                   : std::string("no audio written")));
        // Taken while the payload is still here; it is used below only if no clip came out with
        // audio.
        refused = ExtractionShortfallReport::writeRefusal(*read);
        // The report may still be empty, as when no clip has audio and no write failed.
        if (counts.extracted < counts.all)
            read->extractionShortfall = ExtractionShortfallReport::of(*read, &MorvaneSessionReader::folderProblem);
    }
    // One clip with audio is enough to keep the folder: 1 of 40 keeps it, 0 of 40 discards it, and
    // so does a read that threw.
    if (counts.extracted == 0)
        ImportTempFiles::discardJob(folder);
    else
        ExtractionFolders::shared().keep(folder);
    // With 0 of 5 clips and a full disk the call fails with the folder's refusal; with 3 of 5 it
    // succeeds and carries the warning. With 0 of 5 and no system error, the payload is returned
    // without audio. An earlier failure is not replaced.
    if (!failure && counts.extracted == 0 && counts.all > 0 && refused)
        failure = std::make_exception_ptr(extractionFolderRefusal(*refused));
    // Has to stay ahead of the next line: without a failure the payload is surely there, with one
    // it may not be.
    if (failure) std::rethrow_exception(failure);
    morvane::AAFSessionPayload payload = std::move(*read);
    // With a shortfall the number comes from its list, so the log agrees with the warning: 12
    // clips with 3 listed gives 9/12.
    const auto withAudio =
        payload.extractionShortfall ? counts.all - payload.extractionShortfall->clips.size() : counts.extracted;
    if (payload.extractionShortfall) Log::aaf().error(payload.extractionShortfall->message);
    Log::aaf().info("Extracted " + std::to_string(withAudio) + "/" + std::to_string(counts.all) +
                    " clips of " + of.filename().string() + " into " + folder.filename().string());
    co_return payload;
}

asio::awaitable<morvane::AAFCheckResult> MorvaneSessionReader::check(fs::path file) {
    requireReadableFile(file);
    const morvane::NativeAAFValidator validator;
    auto checking = validator.check(file);
    // Only parse errors are mapped here; a DecodingError would reach the caller as it is.
    auto mapped = mappingParseErrors(file, std::move(checking));
    co_return co_await std::move(mapped);
}

} // namespace kadro
