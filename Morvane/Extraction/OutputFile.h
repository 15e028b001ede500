#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace kadro {
class AtomicFile;
}

namespace morvane {

// Files of the output folder are written through kadro::AtomicFile, so a file under its final name is
// always complete. Each file's content is flushed as it is committed; its name reaches the disk with
// the folder's flush at the end of the run (flushFolder), one flush for all the files.
class OutputFile {
public:
    // Writes `bytes` to `file`, replacing any file there. Throws std::filesystem::filesystem_error.
    static void write(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

    using Sink = std::function<void(std::span<const std::uint8_t>)>;
    // Writes what `produce` hands its sink, piece by piece, to `file`, replacing any file there.
    // When `produce` or a write throws, the temporary is removed and the error goes on; `file` is
    // left as it was.
    static void write(const std::filesystem::path& file, const std::function<void(const Sink&)>& produce);

    // Commits `file` for the output folder: its content flushed, its name left to flushFolder.
    static void commit(kadro::AtomicFile& file);
    static void commit(kadro::AtomicFile& file, const std::filesystem::path& target);
    // Flushes the names committed in `folder`. Throws std::filesystem::filesystem_error.
    static void flushFolder(const std::filesystem::path& folder);

    // Whether `file` is missing or holds no byte.
    static bool isEmpty(const std::filesystem::path& file);

    // `stem` + `suffix`, the stem cut at a character boundary so the name fits the 255 bytes a
    // file name may take.
    static std::string fittedName(std::string_view stem, std::string_view suffix);
};

} // namespace morvane
