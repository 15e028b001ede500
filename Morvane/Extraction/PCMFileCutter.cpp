/*
 * Finds where the samples lie in an uncompressed WAV or AIFF file and copies a range of frames
 * into a new WAV file. probe walks the chunks and returns a Layout only for sample forms that can
 * be carried over; cut works from that Layout without parsing the input again, so the Layout must
 * belong to the same file. Ranges run from the start frame up to but not including the end frame
 * and are clamped to the frames present. The cut that takes a path commits its output itself,
 * while the one that takes an AtomicFile leaves the commit to its caller.
 */
#include "Morvane/Extraction/PCMFileCutter.h"

#include "Morvane/CFB/ByteReader.h"
#include "Morvane/Extraction/ExtractionCancelled.h"
#include "Morvane/Extraction/FileError.h"
#include "Morvane/Extraction/OutputFile.h"
#include "Morvane/Extraction/WAVWriter.h"

#include "KadroShared/Core/Utils/AtomicFile.h"
#include "KadroShared/Core/Utils/ByteOrder.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace morvane {

namespace fs = std::filesystem;

namespace {

// Bounds the walk through a file made of countless tiny chunks; a chunk beyond this many is
// reported as absent.
constexpr int chunkLimit = 256;
constexpr std::size_t blockBytes = 1 << 20;

// A read-only descriptor, closed when it goes.
class InputFile {
public:
    // A failed open does not throw here. Callers ask isOpen: probe then returns nothing and cut
    // throws.
    explicit InputFile(const fs::path& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)), path_(path) {}
    ~InputFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor a second time.
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int descriptor() const { return fd_; }
    // Up to `count` bytes at `at`; fewer only at the end of the file.
    std::size_t read(std::uint8_t* into, std::size_t count, std::int64_t at) const {
        std::size_t done = 0;
        while (done < count) {
            const ssize_t n = ::pread(fd_, into + done, count - done, static_cast<off_t>(at) + static_cast<off_t>(done));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throwFileError("read", path_, errno);
            if (n == 0) break;
            done += static_cast<std::size_t>(n);
        }
        return done;
    }
    // Seeking moves the descriptor's position, which does no harm because read gives its own
    // offsets. A failure gives 0, which probe turns down as too short.
    std::int64_t size() const {
        const off_t end = ::lseek(fd_, 0, SEEK_END);
        return end < 0 ? 0 : static_cast<std::int64_t>(end);
    }

private:
    int fd_;
    fs::path path_;
};

// `bodyAt` is the file offset just after the 8-byte chunk header. `size` is what the header states
// and may exceed what the file holds.
struct Chunk {
    std::int64_t bodyAt = 0;
    std::uint64_t size = 0;
};

// The chunk `id` after the 12-byte form header, walking at most `chunkLimit` chunks.
std::optional<Chunk> findChunk(const InputFile& in, std::int64_t fileSize, const char* id, bool bigEndian) {
    std::int64_t at = 12;
    for (int n = 0; n < chunkLimit && at + 8 <= fileSize; ++n) {
        std::uint8_t head[8];
        if (in.read(head, 8, at) < 8) return std::nullopt;
        const std::uint64_t size = loadU32(head + 4, bigEndian);
        if (std::memcmp(head, id, 4) == 0) return Chunk{at + 8, size};
        // Chunk bodies are padded to an even length: a stated size of 5 moves on by 8 + 6 = 14
        // bytes. The 32-bit size is held in 64 bits, so adding the pad cannot wrap.
        at += 8 + static_cast<std::int64_t>(size + (size & 1));
    }
    return std::nullopt;
}

void checkRange(const PCMFileCutter::Layout& layout, std::int64_t startFrame, std::int64_t endFrame) {
    // An empty range, with start equal to end, passes. The frame size is tested here because it is
    // a divisor below.
    if (startFrame < 0 || endFrame < startFrame || layout.frameBytes() <= 0)
        throw std::invalid_argument("negative cut range");
    // Both ends are clamped, so frames 100 to 500 of a 300-frame file count as 200, and a range
    // wholly past the end counts as 0.
    const std::int64_t frames = std::min(endFrame, layout.frameCount) - std::min(startFrame, layout.frameCount);
    if (frames > static_cast<std::int64_t>(WAVWriter::maxDataSize) / layout.frameBytes())
        throw std::invalid_argument("cut too long for a WAV file");
}

bool usableDepth(std::uint16_t bits) { return bits == 8 || bits == 16 || bits == 24 || bits == 32; }

// Frames the data holds, as far as the file really holds them.
std::int64_t framesIn(const Chunk& data, std::int64_t dataOffset, std::int64_t fileSize, std::int64_t frameBytes) {
    // Takes the smaller of what the chunk states after `dataOffset` and what the file holds from
    // there. A 1000-byte chunk whose samples start 8 bytes in offers 992 bytes; if the file ends
    // after 600 of them, 6-byte frames give 100. A part frame at the end is dropped, and an offset
    // past the end gives 0.
    const auto stored = std::min<std::int64_t>(static_cast<std::int64_t>(data.size) - (dataOffset - data.bodyAt),
                                               fileSize - dataOffset);
    return stored > 0 ? stored / frameBytes : 0;
}

std::optional<PCMFileCutter::Layout> probeWAV(const InputFile& in, std::int64_t fileSize) {
    const auto fmt = findChunk(in, fileSize, "fmt ", false);
    if (!fmt || fmt->size < 16) return std::nullopt;
    std::uint8_t f[26] = {};
    if (in.read(f, std::min<std::size_t>(fmt->size, sizeof f), fmt->bodyAt) < 16) return std::nullopt;
    const auto tag = loadU16LE(f);
    // Tag 1 is integer PCM. The extensible tag 0xFFFE puts the real format code at byte 24, so the
    // chunk must reach at least byte 26.
    const bool pcm = tag == 1 || (tag == 0xFFFE && fmt->size >= 26 && loadU16LE(f + 24) == 1);
    PCMFileCutter::Layout layout;
    layout.channels = loadU16LE(f + 2);
    layout.sampleRate = loadU32LE(f + 4);
    layout.bitDepth = loadU16LE(f + 14);
    // The block size stated at byte 12 must equal the layout's frame size, because cut steps
    // through the data by the latter.
    if (!pcm || layout.channels == 0 || layout.sampleRate == 0 || !usableDepth(layout.bitDepth) ||
        loadU16LE(f + 12) != layout.frameBytes())
        return std::nullopt;
    const auto data = findChunk(in, fileSize, "data", false);
    if (!data) return std::nullopt;
    layout.dataOffset = data->bodyAt;
    layout.frameCount = framesIn(*data, data->bodyAt, fileSize, layout.frameBytes());
    return layout;
}

std::optional<PCMFileCutter::Layout> probeAIFF(const InputFile& in, std::int64_t fileSize, bool compressed) {
    const auto comm = findChunk(in, fileSize, "COMM", true);
    // AIFC adds a 4-byte compression type after the 18 bytes that both forms share.
    if (!comm || comm->size < (compressed ? 22u : 18u)) return std::nullopt;
    std::uint8_t c[22] = {};
    if (in.read(c, compressed ? 22 : 18, comm->bodyAt) < (compressed ? 22u : 18u)) return std::nullopt;
    PCMFileCutter::Layout layout;
    // Every type but "sowt" is first taken as big-endian; the next line then refuses all of those
    // except "NONE", so compressed audio never gets a layout.
    layout.bigEndian = !(compressed && std::memcmp(c + 18, "sowt", 4) == 0);
    if (compressed && layout.bigEndian && std::memcmp(c + 18, "NONE", 4) != 0) return std::nullopt;
    layout.channels = loadU16BE(c);
    layout.bitDepth = loadU16BE(c + 6);
    const auto rate = PCMFileCutter::extendedRate(c + 8);
    if (layout.channels == 0 || !rate || *rate > 0xFFFFFFFF || !usableDepth(layout.bitDepth)) return std::nullopt;
    if (!layout.bigEndian && layout.bitDepth != 16) return std::nullopt; // "sowt" names 16-bit samples only
    layout.sampleRate = static_cast<std::uint32_t>(*rate);
    // AIFF stores 8-bit samples signed while WAV stores them unsigned, so they need converting
    // although they have no byte order.
    layout.signedBytes = layout.bitDepth == 8;
    const auto ssnd = findChunk(in, fileSize, "SSND", true);
    std::uint8_t s[8];
    if (!ssnd || ssnd->size < 8 || in.read(s, 8, ssnd->bodyAt) < 8) return std::nullopt;
    // The SSND body opens with two 4-byte fields, an offset and a block size, and the samples
    // begin that offset after them.
    layout.dataOffset = ssnd->bodyAt + 8 + loadU32BE(s);
    const auto frames = framesIn(*ssnd, layout.dataOffset, fileSize, layout.frameBytes());
    // COMM states its own frame count, and the smaller count wins so that neither header can lead
    // a cut past the stored samples.
    layout.frameCount = std::min<std::int64_t>(frames, loadU32BE(c + 2));
    return layout;
}

// AIFF samples in WAV's form: byte order reversed, 8-bit samples made unsigned.
void toWAVOrder(std::uint8_t* bytes, std::size_t count, const PCMFileCutter::Layout& layout) {
    // Flipping the top bit shifts the range by 128: -128 (0x80) becomes 0, 0 becomes 128 and 127
    // becomes 255.
    if (layout.signedBytes)
        for (std::size_t i = 0; i < count; ++i) bytes[i] ^= 0x80;
    if (!layout.bigEndian || layout.bitDepth == 8) return;
    const std::size_t width = layout.bitDepth / 8;
    // A 24-bit sample stored as 12 34 56 becomes 56 34 12. The buffer must start on a sample
    // boundary, or bytes of neighbouring samples would be mixed.
    for (std::size_t i = 0; i + width <= count; i += width) std::reverse(bytes + i, bytes + i + width);
}

} // namespace

// Reads AIFF's 80-bit extended float: a sign bit, a 15-bit exponent biased by 16383 and a 64-bit
// mantissa with its integer bit stored. For 44100 the exponent field is 16398 and the mantissa is
// 44100 shifted left by 48; 16398 - 16383 - 63 = -48 undoes the shift.
std::optional<std::int64_t> PCMFileCutter::extendedRate(const std::uint8_t* p) {
    const int exponent = kadro::loadU16BE(p) & 0x7FFF;
    const std::uint64_t mantissa = kadro::loadU64BE(p + 2);
    if ((p[0] & 0x80) || mantissa == 0) return std::nullopt;
    const auto value = std::roundl(std::ldexp(static_cast<long double>(mantissa), exponent - 16383 - 63));
    // The upper bound keeps the cast within a signed 64-bit integer; a fractional rate has already
    // been rounded to the nearest whole number.
    if (!std::isfinite(value) || value < 1 || value >= 9.2e18L) return std::nullopt;
    return static_cast<std::int64_t>(value);
}

std::optional<PCMFileCutter::Layout> PCMFileCutter::probe(const fs::path& file) {
    const InputFile in(file);
    if (!in.isOpen()) return std::nullopt;
    const auto fileSize = in.size();
    std::uint8_t form[12];
    if (fileSize < 12 || in.read(form, 12, 0) < 12) return std::nullopt;
    const auto is = [&](std::size_t at, const char* text) { return std::memcmp(form + at, text, 4) == 0; };
    // A read error during the chunk walk is answered like an unsupported file, with nothing.
    try {
        if (is(0, "RIFF") && is(8, "WAVE")) return probeWAV(in, fileSize);
        if (is(0, "FORM") && (is(8, "AIFF") || is(8, "AIFC"))) return probeAIFF(in, fileSize, is(8, "AIFC"));
    } catch (const fs::filesystem_error&) {
    }
    return std::nullopt;
}

void PCMFileCutter::cut(const fs::path& input, const Layout& layout, const fs::path& output,
                        std::int64_t startFrame, std::int64_t endFrame, const kadro::CancelToken& cancel) {
    // Checked before the AtomicFile is made, so a bad range does not touch the output. The
    // overload checks again because it can be called directly.
    checkRange(layout, startFrame, endFrame);
    kadro::AtomicFile file(output);
    cut(input, layout, file, startFrame, endFrame, cancel);
    OutputFile::commit(file);
}

void PCMFileCutter::cut(const fs::path& input, const Layout& layout, kadro::AtomicFile& output,
                        std::int64_t startFrame, std::int64_t endFrame, const kadro::CancelToken& cancel) {
    checkRange(layout, startFrame, endFrame);
    // Clamped before the header is written, because the header states the data size up front and
    // the loop must then deliver exactly that many bytes.
    const std::int64_t first = std::min(startFrame, layout.frameCount);
    const std::int64_t frames = std::min(endFrame, layout.frameCount) - first;
    const std::int64_t frameBytes = layout.frameBytes();
    const InputFile in(input);
    if (!in.isOpen()) throwFileError("open", input, errno);
    output.append(WAVWriter::header(static_cast<std::uint32_t>(frames * frameBytes), layout.sampleRate,
                                    layout.bitDepth, layout.channels));
    // WAV's own samples go across as they are, by the kernel; AIFF's are turned in a buffer.
    const bool asStored = !layout.bigEndian && !layout.signedBytes;
    // Whole frames per block, so a sample never straddles two blocks.
    const auto blockSize = std::max<std::size_t>(blockBytes / frameBytes, 1) * frameBytes;
    // Only samples that need turning use the buffer. With 6-byte frames a block is 174762 frames,
    // or 1048572 bytes, just under 1 MiB.
    std::vector<std::uint8_t> block(asStored ? 0 : blockSize);
    // With data at offset 44, a cut from frame 1000 of 6-byte frames starts at byte 6044.
    std::int64_t at = layout.dataOffset + first * frameBytes;
    for (std::int64_t left = frames * frameBytes; left > 0;) {
        // Asked once per block, so a cancelled cut stops after at most the block in hand.
        throwIfCancelled(cancel);
        const auto want = static_cast<std::size_t>(std::min<std::int64_t>(left, std::int64_t(blockSize)));
        std::size_t got = 0;
        if (asStored) {
            got = output.appendFrom(in.descriptor(), at, want);
        } else {
            got = in.read(block.data(), want, at);
            toWAVOrder(block.data(), got, layout);
            output.append(std::span(block.data(), got));
        }
        // The header already promises the full length, so a short read has to fail rather than end
        // the loop.
        if (got < want) throwFileError("read", input, EIO); // the file shrank under us
        at += static_cast<std::int64_t>(got);
        left -= static_cast<std::int64_t>(got);
    }
}

} // namespace morvane
