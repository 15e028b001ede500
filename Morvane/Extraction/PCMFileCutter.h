#pragma once
#include "KadroShared/Core/Async/CancelToken.h"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace kadro {
class AtomicFile;
}

namespace morvane {

// Cuts a range of sample frames out of an integer-PCM WAV or AIFF file into a WAV file with the
// same samples, rate, channel count and bit depth, by copying bytes (AIFF's byte order and signed
// 8-bit samples turned into WAV's). Other files (compressed, floating point, RF64) are not its to cut.
class PCMFileCutter {
public:
    struct Layout {
        std::uint32_t sampleRate = 0;
        std::uint16_t channels = 0;
        std::uint16_t bitDepth = 0;      // 8, 16, 24 or 32
        bool bigEndian = false;          // AIFF byte order
        bool signedBytes = false;        // AIFF's 8-bit samples are signed, WAV's unsigned
        std::int64_t dataOffset = 0;     // of the first frame in the file
        std::int64_t frameCount = 0;     // whole frames the file holds

        std::int64_t frameBytes() const { return std::int64_t(channels) * (bitDepth / 8); }
        bool operator==(const Layout&) const = default;
    };

    PCMFileCutter() = delete;

    // The layout of a file this cutter can cut; nothing for any other file or one it cannot read.
    static std::optional<Layout> probe(const std::filesystem::path& file);

    // Writes frames [startFrame, endFrame), cut at the file's end, to `output` as a WAV file with
    // our 44-byte header, through a temporary file (committed as OutputFile::commit does). Throws std::filesystem::filesystem_error when
    // reading or writing fails, std::invalid_argument when the range is negative or the cut would
    // not fit a WAV file. Cancelling `cancel` stops the copy between blocks with
    // asio::error::operation_aborted and leaves no file.
    static void cut(const std::filesystem::path& input, const Layout& layout,
                    const std::filesystem::path& output, std::int64_t startFrame, std::int64_t endFrame,
                    const kadro::CancelToken& cancel = {});
    // The same into `output`, left for its owner to commit; a failure leaves it to be dropped.
    static void cut(const std::filesystem::path& input, const Layout& layout, kadro::AtomicFile& output,
                    std::int64_t startFrame, std::int64_t endFrame, const kadro::CancelToken& cancel = {});

    // An 80-bit IEEE extended value, big-endian, as AIFF stores its rate; nothing when it is not a
    // positive rate.
    static std::optional<std::int64_t> extendedRate(const std::uint8_t* bytes);
};

} // namespace morvane
