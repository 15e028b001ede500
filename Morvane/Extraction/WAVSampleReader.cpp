#include "Morvane/Extraction/WAVSampleReader.h"

#include <cstring>
#include <fstream>
#include <optional>
#include <span>

namespace fs = std::filesystem;

namespace morvane {
namespace {

std::uint32_t u32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::uint16_t u16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

std::vector<std::uint8_t> readWhole(const fs::path& url) {
    std::ifstream in(url, std::ios::binary);
    if (!in) throw fs::filesystem_error("cannot read audio file", url, std::error_code(errno, std::generic_category()));
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw fs::filesystem_error("cannot read audio file", url, std::make_error_code(std::errc::io_error));
    return bytes;
}

float sampleAt(const std::uint8_t* p, bool isFloat, int bits) {
    if (isFloat) {
        float value;
        std::uint32_t raw = u32(p);
        std::memcpy(&value, &raw, 4);
        return value;
    }
    switch (bits) {
    case 8:
        return float(int(p[0]) - 128) / 128.0f;
    case 16:
        return float(std::int16_t(u16(p))) / 32768.0f;
    case 24: {
        std::int32_t value = p[0] | p[1] << 8 | p[2] << 16;
        if (value & 0x800000) value -= 0x1000000;
        return float(value) / 8388608.0f;
    }
    default:
        return float(double(std::int32_t(u32(p))) / 2147483648.0);
    }
}

bool supported(bool isFloat, int bits) { return isFloat ? bits == 32 : (bits == 8 || bits == 16 || bits == 24 || bits == 32); }

} // namespace

WAVSampleReader::WAVSampleReader(const fs::path& url) : WAVSampleReader(readWhole(url), url.string()) {}

WAVSampleReader::WAVSampleReader(const std::vector<std::uint8_t>& bytes, const std::string& path) {
    const std::size_t size = bytes.size();
    if (size < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        throw ReadError::notWAV(path);
    int formatTag = 0;
    int bits = 16;
    std::optional<std::span<const std::uint8_t>> data;
    std::size_t at = 12;
    while (at + 8 <= size) {
        const std::uint8_t* header = bytes.data() + at;
        const std::uint32_t chunkSize = u32(header + 4);
        const std::size_t body = at + 8;
        if (std::memcmp(header, "data", 4) == 0) {
            data = std::span(bytes.data() + body, std::min<std::size_t>(chunkSize, size - body));
            break;
        }
        if (std::memcmp(header, "fmt ", 4) == 0 && size - body >= 16) {
            formatTag = u16(bytes.data() + body);
            channels = u16(bytes.data() + body + 2);
            sampleRate = u32(bytes.data() + body + 4);
            bits = u16(bytes.data() + body + 14);
        }
        if (chunkSize == 0) break;
        at = body + chunkSize + (chunkSize & 1u);
    }
    if (!data || channels == 0) throw ReadError::notWAV(path);
    const bool isFloat = formatTag == 3 || (formatTag == 0xFFFE && bits == 32);
    if (supported(isFloat, bits)) {
        const std::size_t width = std::size_t(bits) / 8;
        samples.reserve(data->size() / width);
        for (std::size_t offset = 0; offset + width <= data->size(); offset += width)
            samples.push_back(sampleAt(data->data() + offset, isFloat, bits));
    }
    if (samples.empty() && !data->empty())
        throw ReadError::unsupportedFormat("format " + std::to_string(formatTag) + ", " + std::to_string(bits) + "-bit");
}

} // namespace morvane
