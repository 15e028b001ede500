#pragma once
#include "KadroShared/Core/Async/CancelToken.h"
#include "Morvane/CFB/Bytes.h"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace morvane {

// A media file that an AAF links to, opened for reading. Paths from an AAF are outside input: the
// path's links are resolved, and only a regular file outside the kernel's pseudo file systems whose
// first bytes mark a WAV, AIFF or MXF container opens. Folders, devices, FIFOs and any other file
// never do. Opening never blocks on a FIFO.
class LinkedMediaFile {
public:
    enum class Kind { wave, aiff, mxf };

    // Nothing when the path does not lead to an acceptable media file.
    static std::optional<LinkedMediaFile> open(const std::filesystem::path& path);
    static bool isAcceptable(const std::filesystem::path& path) { return open(path).has_value(); }

    LinkedMediaFile(LinkedMediaFile&& other) noexcept;
    LinkedMediaFile& operator=(LinkedMediaFile&& other) noexcept;
    LinkedMediaFile(const LinkedMediaFile&) = delete;
    LinkedMediaFile& operator=(const LinkedMediaFile&) = delete;
    ~LinkedMediaFile();

    // The file's own path, links resolved.
    const std::filesystem::path& path() const { return path_; }
    Kind kind() const { return kind_; }
    // The sample rate a WAV or AIFF head states, when it can be read.
    std::optional<std::int64_t> sampleRate() const { return sampleRate_; }

    // Copies the opened file byte for byte to `destination` (created or truncated). Throws
    // std::filesystem::filesystem_error; cancelling `cancel` stops the copy with
    // asio::error::operation_aborted, leaving what was copied for the caller to remove.
    void copyTo(const std::filesystem::path& destination, const kadro::CancelToken& cancel = {}) const;

private:
    LinkedMediaFile(int fd, std::filesystem::path path, Kind kind, std::optional<std::int64_t> sampleRate)
        : fd_(fd), path_(std::move(path)), kind_(kind), sampleRate_(sampleRate) {}
    static std::optional<Kind> kindOf(const Bytes& head);

    int fd_ = -1;
    std::filesystem::path path_;
    Kind kind_ = Kind::wave;
    std::optional<std::int64_t> sampleRate_;
};

} // namespace morvane
