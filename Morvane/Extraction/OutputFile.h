#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace morvane {

// Files of the output folder are written through kadro::AtomicFile, so a file under its final name is
// always complete.
class OutputFile {
public:
    // Writes `bytes` to `file`, replacing any file there. Throws std::filesystem::filesystem_error.
    static void write(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);

    using Sink = std::function<void(std::span<const std::uint8_t>)>;
    // Writes what `produce` hands its sink, piece by piece, to `file`, replacing any file there.
    // When `produce` or a write throws, the temporary is removed and the error goes on; `file` is
    // left as it was.
    static void write(const std::filesystem::path& file, const std::function<void(const Sink&)>& produce);

    // `stem` + `suffix`, the stem cut at a character boundary so the name fits the 255 bytes a
    // file name may take.
    static std::string fittedName(std::string_view stem, std::string_view suffix);
};

} // namespace morvane
