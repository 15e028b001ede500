#pragma once
// A file replaced in one step. The content goes to a temporary file made exclusively under a unique
// hidden name in the target's folder; commit() flushes it to disk, renames it over the target and
// flushes the folder. Until then the target is untouched, and every failure (or destruction without a
// commit) removes the temporary. Failures throw std::filesystem::filesystem_error.
//
// A writer of many files may commit each with Flush::content and flush their folder once at the end
// (flushFolder): after a crash each target is then complete or as it was, never partly written.
//
// Without a mode the file gets 0666 less the process's umask, as any new file does; a caller that
// asks for a mode (0600 for secrets) gets exactly that one.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kadro {

class AtomicFile {
public:
    // The temporary keeps the target's extension, so tools that choose a format by it still see it.
    explicit AtomicFile(std::filesystem::path target, std::optional<mode_t> mode = std::nullopt);
    // The temporary under `temporaryName` in the target's folder, made anew (O_EXCL|O_NOFOLLOW, 0600);
    // for stores that recognise and sweep their own leftovers.
    AtomicFile(std::filesystem::path target, mode_t mode, const std::string& temporaryName);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    const std::filesystem::path& target() const { return target_; }
    // Where the content goes; another writer (a child process) may fill it by name before commit().
    const std::filesystem::path& temporaryPath() const { return temporary_; }

    void append(std::span<const std::uint8_t> bytes);
    void append(std::string_view text);
    // Up to `count` bytes of the open file `source` from `at`, copied by the kernel where it can; fewer
    // only where the source ends. Returns how many were copied.
    std::size_t appendFrom(int source, std::int64_t at, std::size_t count);

    // What commit() makes durable before it returns: the content and the new name, or the content only
    // (the rename reaches the disk with the folder's next flush).
    enum class Flush { contentAndName, content };
    void commit(Flush flush = Flush::contentAndName);
    // Commits under `target`, a name in the same folder chosen once the content is known.
    void commit(const std::filesystem::path& target, Flush flush = Flush::contentAndName);

    // Flushes `folder`'s entries (names made or replaced in it) to disk.
    static void flushFolder(const std::filesystem::path& folder);

    // The whole content at once, or piece by piece from `produce`; an exception from it goes on after
    // the temporary is removed.
    using Sink = std::function<void(std::span<const std::uint8_t>)>;
    static void write(const std::filesystem::path& target, std::span<const std::uint8_t> bytes,
                      std::optional<mode_t> mode = std::nullopt);
    static void write(const std::filesystem::path& target, std::string_view text,
                      std::optional<mode_t> mode = std::nullopt);
    static void write(const std::filesystem::path& target, const std::function<void(const Sink&)>& produce,
                      std::optional<mode_t> mode = std::nullopt);

private:
    [[noreturn]] void fail(const char* what, int error);
    void discard() noexcept;
    std::size_t appendRead(int source, off_t at, std::size_t count);

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    std::optional<mode_t> mode_;
    int fd_ = -1;
    bool committed_ = false;
};

} // namespace kadro
