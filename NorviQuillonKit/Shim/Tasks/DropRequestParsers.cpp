/*
 * Builds typed drop requests from a task's arguments. Each parser reads its arguments in a fixed
 * order and stops at the first failure, whose message becomes the refusal. A drop to track reads
 * the count first, because the identifier list and the stem formats are both checked against it
 * before they are paired by index.
 */
#include "NorviQuillonKit/Shim/Tasks/DropRequestParsers.h"

#include "NorviQuillonKit/Shim/Tasks/TaskArguments.h"
#include "NorviQuillonKit/Shim/Tasks/TaskText.h"

#include <cstring>

namespace kadro::shim::QuillonTask {

namespace {

template <class Request>
Parsed<Request> refused(std::string message) {
    // ok keeps its false default and request stays default-constructed, so nothing read before the
    // failure reaches the caller.
    Parsed<Request> parsed;
    parsed.message = BoundedMessage(std::move(message));
    return parsed;
}

template <class Request>
Parsed<Request> accepted(Request request) {
    return Parsed<Request>{true, std::move(request), {}};
}

bool readEditMode(const HostTask& task, HostEditMode& mode, std::string& message) {
    uint32_t raw = 0;
    return ReadScalar(task, argument::hostEditMode, raw, message) &&
           DecodeHostEditMode(raw, UnknownModifierPolicy::preserve, mode, message);
}

bool readDragData(const HostTask& task, std::string& text, std::string& message) {
    bool present = false;
    return ReadCString(task, argument::dragData, Presence::required, present, text, message);
}

bool readTrackCount(const HostTask& task, int32_t& count, std::string& message) {
    RawArgument raw;
    if (!ReadArgument(task, argument::numTracks, Presence::required, 4, raw, message)) return false;
    // Takes four bytes unconditionally, so it relies on the size of 4 given to ReadArgument;
    // memcpy also avoids an unaligned read.
    std::memcpy(&count, raw.bytes.data(), sizeof count);
    if (count <= 0) {
        message = "num_tracks is " + std::to_string(count) + "; a drop to track with no track is not a drop";
        return false;
    }
    // The bound also keeps 4 * count in readStemFormats from overflowing: it is at most 4 * 4096 =
    // 16384.
    if (count > kTrackBound) {
        message = "num_tracks is " + std::to_string(count) + ", past this build's bound";
        return false;
    }
    return true;
}

// Splits one block of NUL-terminated strings into exactly count identifiers. With count 2 and the
// bytes "a\0b\0", all is "a\0b"; the first pass takes 0 to 1, the second 2 to 3, which is the end,
// and the loop stops. On failure ids may already hold earlier entries, so callers must discard it.
bool readTrackIDs(const HostTask& task, int32_t count, std::vector<std::string>& ids, std::string& message) {
    RawArgument raw;
    if (!ReadArgument(task, argument::trackIDs, Presence::required, 0, raw, message)) return false;
    const std::string name = ArgumentName("t_id");
    const auto& bytes = raw.bytes;
    // Emptiness is tested first because back() on an empty container is undefined.
    if (bytes.empty() || bytes.back() != 0) {
        message = name + " is not NUL-terminated";
        return false;
    }
    // The last terminator is dropped so that it does not read as a separator before one more,
    // empty entry.
    const std::string all(bytes.begin(), bytes.end() - 1);
    for (size_t start = 0, entry = 0;; ++entry) {
        // find gives npos for the last entry, which min turns into the end of the text.
        const size_t end = std::min(all.find('\0', start), all.size());
        const std::string id = all.substr(start, end - start);
        const std::string which = name + " entry " + std::to_string(entry);
        // This refuses a block holding a single NUL, and also a doubled NUL: "a\0\0" fails at
        // entry 1.
        if (id.empty()) {
            message = which + " is empty";
            return false;
        }
        if (!IsValidUTF8(id)) {
            message = which + " is not valid UTF-8";
            return false;
        }
        // Checked before the push, so ids never grows past count.
        if (entry >= size_t(count)) {
            message = name + " holds more than " + std::to_string(count) + " strings";
            return false;
        }
        ids.push_back(id);
        if (end == all.size()) break;
        start = end + 1;
    }
    // The loop has already refused a surplus, so only a shortage is left to catch.
    if (ids.size() < size_t(count)) {
        message = name + " holds " + std::to_string(ids.size()) + " strings for " + std::to_string(count) + " tracks";
        return false;
    }
    return true;
}

// count must have passed readTrackCount, since it sizes both the expected argument and the vector.
bool readStemFormats(const HostTask& task, int32_t count, std::vector<uint32_t>& formats, std::string& message) {
    RawArgument raw;
    if (!ReadArgument(task, argument::stemFormats, Presence::required, 4 * count, raw, message)) return false;
    formats.resize(size_t(count));
    // The length comes from raw while the vector holds 4 * count bytes, so the copy fits only if
    // raw is no longer than that.
    std::memcpy(formats.data(), raw.bytes.data(), raw.bytes.size());
    for (size_t i = 0; i < formats.size(); ++i)
        if (!IsSupportedStemFormatRawValue(formats[i])) {
            message = ArgumentName("t_sf") + " entry " + std::to_string(i) + " is not a stem format";
            return false;
        }
    return true;
}

}  // namespace

bool IsSupportedStemFormatRawValue(uint32_t raw) {
    const uint32_t channels = raw & 0xFFFF;
    // 0x00010002 passes with index 1 and 2 channels; 0x00010000 fails for having no channels, and
    // kHostStemFormatNone fails both tests.
    return raw < 0x04000000 && channels >= 1 && channels <= 512;
}

Parsed<DropToTrackRequest> ParseDropToTrack(const HostTask& task) {
    DropToTrackRequest request;
    std::string message;
    int32_t count = 0;
    std::vector<std::string> ids;
    std::vector<uint32_t> formats;
    if (!readTrackCount(task, count, message) || !readTrackIDs(task, count, ids, message) ||
        !readStemFormats(task, count, formats, message) || !readEditMode(task, request.hostEditMode, message) ||
        !ReadScalar(task, argument::timeSamples, request.timeSamples, message) ||
        !readDragData(task, request.dragData, message))
        return refused<DropToTrackRequest>(message);
    // Both lists hold exactly count entries here, so one index serves both.
    for (size_t i = 0; i < ids.size(); ++i) request.tracks.push_back({ids[i], formats[i]});
    return accepted(std::move(request));
}

Parsed<DropToTimelineRequest> ParseDropToTimeline(const HostTask& task) {
    DropToTimelineRequest request;
    std::string message;
    if (!readEditMode(task, request.hostEditMode, message) ||
        !ReadScalar(task, argument::timeSamples, request.timeSamples, message) ||
        !readDragData(task, request.dragData, message))
        return refused<DropToTimelineRequest>(message);
    return accepted(std::move(request));
}

Parsed<DropToHostRequest> ParseDropToHost(const HostTask& task) {
    DropToHostRequest request;
    std::string message;
    if (!readEditMode(task, request.hostEditMode, message) || !readDragData(task, request.dragData, message))
        return refused<DropToHostRequest>(message);
    return accepted(std::move(request));
}

Parsed<DropToFileRequest> ParseDropToFile(const HostTask& task) {
    DropToFileRequest request;
    std::string message;
    bool present = false;
    std::string directory;
    if (!ReadCString(task, argument::directory, Presence::optional, present, directory, message))
        return refused<DropToFileRequest>(message);
    // A missing directory is no error and leaves request.directory unset, while a relative one
    // such as "clips/out" is refused before the drag data is read.
    if (present) {
        if (directory.front() != '/') return refused<DropToFileRequest>("file_directory is not an absolute path");
        request.directory = directory;
    }
    if (!readDragData(task, request.dragData, message)) return refused<DropToFileRequest>(message);
    return accepted(std::move(request));
}

}  // namespace kadro::shim::QuillonTask
