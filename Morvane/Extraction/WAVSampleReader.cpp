/*
 * Opens a WAV file from disk or from memory, finds its samples through the chunk headers and
 * decodes ranges of them to floats. Both constructors end in parseChunks, which sets the format,
 * data offset and frame count that the later reads depend on. All byte access goes through
 * readBytes, which hides where the bytes come from. forEachBlock does the decoding, and read
 * merely gathers its blocks.
 */
#include "Morvane/Extraction/WAVSampleReader.h"

#include "KadroShared/Core/Utils/ByteOrder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace fs = std::filesystem;

namespace morvane {
namespace {

using kadro::loadU16LE;
using kadro::loadU32LE;

// Decodes one little-endian sample. Integers are divided by the magnitude of their lowest value,
// so the lowest gives exactly -1 and the highest stays just below 1; floats pass through unscaled.
float sampleAt(const std::uint8_t* p, bool isFloat, int bits) {
    if (isFloat) {
        float value;
        std::uint32_t raw = loadU32LE(p);
        std::memcpy(&value, &raw, 4);
        return value;
    }
    switch (bits) {
    case 8:
        // Eight-bit samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255
        // gives about 0.992.
        return float(int(p[0]) - 128) / 128.0f;
    case 16:
        return float(std::int16_t(loadU16LE(p))) / 32768.0f;
    case 24: {
        auto value = static_cast<std::int32_t>(kadro::loadUIntLE(p, 3));
        // Extends the sign of the 24-bit value: 0xFFFFFF is 16777215, less 16777216 makes -1.
        if (value & 0x800000) value -= 0x1000000;
        return float(value) / 8388608.0f;
    }
    default:
        return float(double(std::int32_t(loadU32LE(p))) / 2147483648.0);
    }
}

bool supported(bool isFloat, int bits) { return isFloat ? bits == 32 : (bits == 8 || bits == 16 || bits == 24 || bits == 32); }

fs::filesystem_error unreadable(const fs::path& url, std::error_code code) {
    return fs::filesystem_error("cannot read audio file", url, code);
}

} // namespace

WAVSampleReader::WAVSampleReader(const fs::path& url) : url_(url), file_(url, std::ios::binary) {
    if (!file_) throw unreadable(url, std::error_code(errno, std::generic_category()));
    std::error_code error;
    size_ = fs::file_size(url, error);
    if (error) throw unreadable(url, error);
    parseChunks(url.string());
}

WAVSampleReader::WAVSampleReader(std::vector<std::uint8_t> bytes, const std::string& path)
    : url_(path), memory_(std::move(bytes)), size_(memory_.size()) {
    parseChunks(path);
}

// Fills all of `into` or throws. The memory branch does no range check, so callers must keep `at`
// plus the length within size_.
void WAVSampleReader::readBytes(std::span<std::uint8_t> into, std::uint64_t at) const {
    if (!file_.is_open()) {
        std::copy_n(memory_.begin() + std::ptrdiff_t(at), into.size(), into.begin());
        return;
    }
    // An earlier short read leaves the stream's fail bit set, and seekg would then do nothing.
    file_.clear();
    file_.seekg(std::streamoff(at));
    file_.read(reinterpret_cast<char*>(into.data()), std::streamsize(into.size()));
    if (std::size_t(file_.gcount()) != into.size()) throw unreadable(url_, std::make_error_code(std::errc::io_error));
}

// Walks the chunk headers up to "data"; "fmt " before it sets the format (the defaults are mono,
// 48 kHz, 16 bits). A stated data size beyond the file is cut to what the file holds.
void WAVSampleReader::parseChunks(const std::string& path) {
    std::array<std::uint8_t, 12> head{};
    if (size_ < 44) throw ReadError::notWAV(path);
    readBytes(head, 0);
    if (std::memcmp(head.data(), "RIFF", 4) != 0 || std::memcmp(head.data() + 8, "WAVE", 4) != 0)
        throw ReadError::notWAV(path);
    std::optional<std::uint64_t> dataSize;
    std::uint64_t at = 12;
    // A header is read only when its eight bytes fit, so `body` is at most size_ and the
    // subtractions `size_ - body` below cannot wrap.
    while (at + 8 <= size_) {
        std::array<std::uint8_t, 8> header{};
        readBytes(header, at);
        const std::uint32_t chunkSize = loadU32LE(header.data() + 4);
        const std::uint64_t body = at + 8;
        if (std::memcmp(header.data(), "data", 4) == 0) {
            dataOffset_ = body;
            dataSize = std::min<std::uint64_t>(chunkSize, size_ - body);
            break;
        }
        if (std::memcmp(header.data(), "fmt ", 4) == 0 && size_ - body >= 16) {
            // An extensible format names its sample coding in the first two bytes of its sub-format.
            std::array<std::uint8_t, 26> format{};
            const bool hasSubFormat = chunkSize >= format.size() && size_ - body >= format.size();
            readBytes(std::span(format).first(hasSubFormat ? format.size() : 16), body);
            formatTag_ = loadU16LE(format.data());
            channels = loadU16LE(format.data() + 2);
            sampleRate = loadU32LE(format.data() + 4);
            bits_ = loadU16LE(format.data() + 14);
            subFormat_ = hasSubFormat ? std::optional<int>(loadU16LE(format.data() + 24)) : std::nullopt;
        }
        // An empty chunk other than "data" ends the walk; if no data chunk came before it, the
        // file is refused as not a WAV.
        if (chunkSize == 0) break;
        // Chunks are padded to an even length: a 5-byte chunk at offset 12 has its body at 20, and
        // the next header is at 26.
        at = body + chunkSize + (chunkSize & 1u);
    }
    if (!dataSize || channels == 0) throw ReadError::notWAV(path);
    // Without its sub-format, an extensible format of 32 bits is taken for float.
    const bool extensible = formatTag_ == 0xFFFE;
    isFloat_ = formatTag_ == 3 || (extensible && (subFormat_ ? *subFormat_ == 3 : bits_ == 32));
    // An unsupported coding counts as zero samples, which the next check turns into an error when
    // there is data. With an empty data chunk the file opens with no frames.
    const std::uint64_t samples = supported(isFloat_, bits_) ? *dataSize / (std::uint64_t(bits_) / 8) : 0;
    if (samples == 0 && *dataSize > 0)
        throw ReadError::unsupportedFormat("format " + std::to_string(formatTag_) + ", " + std::to_string(bits_) + "-bit");
    // Drops an incomplete last frame: 10 bytes of 16-bit stereo are 5 samples, so 2 frames.
    frameCount_ = samples / std::uint64_t(channels);
}

// The span passed to `block` points into a buffer that the next round overwrites, so the callee
// must copy what it wants to keep.
void WAVSampleReader::forEachBlock(std::uint64_t first, std::uint64_t count, const Block& block) const {
    if (first >= frameCount_) return;
    // Limiting `count` to the frames left before adding keeps the sum from overflowing, even for a
    // huge `count`.
    const std::uint64_t end = first + std::min(count, frameCount_ - first);
    const std::size_t width = std::size_t(bits_) / 8;
    const std::size_t frameBytes = width * std::size_t(channels);
    std::vector<std::uint8_t> raw;
    std::vector<float> decoded;
    for (std::uint64_t frame = first; frame < end;) {
        const std::size_t frames = std::size_t(std::min<std::uint64_t>(blockFrames, end - frame));
        raw.resize(frames * frameBytes);
        readBytes(raw, dataOffset_ + frame * frameBytes);
        decoded.resize(frames * std::size_t(channels));
        for (std::size_t i = 0; i < decoded.size(); ++i) decoded[i] = sampleAt(raw.data() + i * width, isFloat_, bits_);
        block(decoded);
        frame += frames;
    }
}

std::vector<float> WAVSampleReader::read(std::uint64_t first, std::uint64_t count) const {
    std::vector<float> out;
    forEachBlock(first, count, [&](std::span<const float> block) { out.insert(out.end(), block.begin(), block.end()); });
    return out;
}

} // namespace morvane
