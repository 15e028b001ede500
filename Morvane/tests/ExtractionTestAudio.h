#pragma once
// Test audio for the extraction tests: WAV bytes built by hand and index-coded signals, in which
// sample n holds the value n, so any offset error shows in the first sample.
#include "KadroShared/Core/Utils/ByteOrder.h"
#include "KadroShared/Testing/RequiredTool.h"
#include "Morvane/Extraction/WAVSampleReader.h"
#include "Morvane/Extraction/WAVWriter.h"
#include "Morvane/MorvaneFixtures/AwaitResult.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace morvane::testing {

inline const std::string ffmpegTool = "/usr/bin/ffmpeg";
inline const std::string ffprobeTool = "/usr/bin/ffprobe";

// Skips the current test when the real tools are missing (fails it under CI).
#define REQUIRE_FFMPEG() KADRO_REQUIRE_TOOLS(::morvane::testing::ffmpegTool, ::morvane::testing::ffprobeTool)

inline std::vector<std::uint8_t> readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

inline void putChunk(std::vector<std::uint8_t>& out, const char* id, const std::vector<std::uint8_t>& body) {
    out.insert(out.end(), id, id + 4);
    kadro::appendUIntLE(out, body.size(), 4);
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() & 1) out.push_back(0);
}

inline std::vector<std::uint8_t> fmtBody(int tag, int channels, std::uint32_t rate, int bits) {
    std::vector<std::uint8_t> body;
    kadro::appendUIntLE(body, tag, 2);
    kadro::appendUIntLE(body, channels, 2);
    kadro::appendUIntLE(body, rate, 4);
    kadro::appendUIntLE(body, rate * channels * bits / 8, 4);
    kadro::appendUIntLE(body, channels * bits / 8, 2);
    kadro::appendUIntLE(body, bits, 2);
    return body;
}

// RIFF/WAVE with the given chunks in order (each an id and a body).
inline std::vector<std::uint8_t> riff(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& chunks) {
    std::vector<std::uint8_t> body{'W', 'A', 'V', 'E'};
    for (const auto& [id, chunk] : chunks) putChunk(body, id.c_str(), chunk);
    std::vector<std::uint8_t> out{'R', 'I', 'F', 'F'};
    kadro::appendUIntLE(out, body.size(), 4);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

inline void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Raw 24-bit little-endian samples first, first + 1, ... (count of them, `channels` equal per frame).
inline std::vector<std::uint8_t> indexCodedPCM(std::int64_t first, std::int64_t count, int channels = 1) {
    std::vector<std::uint8_t> data;
    for (std::int64_t n = first; n < first + count; ++n)
        for (int c = 0; c < channels; ++c) kadro::appendUIntLE(data, std::uint64_t(n) & 0xFFFFFF, 3);
    return data;
}

inline void writeIndexCodedWAV(const std::filesystem::path& path, std::int64_t count, std::uint32_t rate,
                               std::int64_t first = 0, int channels = 1) {
    const auto data = indexCodedPCM(first, count, channels);
    const auto header = WAVWriter::header(std::uint32_t(data.size()), rate, 24, std::uint16_t(channels));
    std::vector<std::uint8_t> bytes(header.begin(), header.end());
    bytes.insert(bytes.end(), data.begin(), data.end());
    writeBytes(path, bytes);
}

// The first channel's values of a 24-bit file back as integers.
inline std::vector<std::int64_t> readIndexCoded(const std::filesystem::path& path) {
    const WAVSampleReader reader(path);
    const auto samples = reader.readAll();
    std::vector<std::int64_t> values;
    for (std::size_t i = 0; i < samples.size(); i += std::size_t(reader.channels))
        values.push_back(std::llround(double(samples[i]) * 8388608.0));
    return values;
}

// The body of the first chunk `id` of a RIFF/WAVE file, as far as the file holds it; empty when
// there is none.
inline std::vector<std::uint8_t> riffChunk(const std::vector<std::uint8_t>& file, const char* id) {
    for (std::size_t at = 12; at + 8 <= file.size();) {
        const std::size_t size = kadro::loadLE<std::uint32_t>(file.data() + at + 4);
        const auto body = file.begin() + std::ptrdiff_t(at + 8);
        if (std::equal(id, id + 4, file.begin() + std::ptrdiff_t(at)))
            return {body, body + std::ptrdiff_t(std::min(size, file.size() - at - 8))};
        at += 8 + size + (size & 1);
    }
    return {};
}

// What a WAV file holds apart from how its header is laid out: channels, rate, block size and
// depth (the "fmt " fields after the format tag), then the sample bytes.
inline std::vector<std::uint8_t> wavSamplesAndFormat(const std::filesystem::path& path) {
    const auto file = readAll(path);
    auto format = riffChunk(file, "fmt ");
    if (format.size() < 16) return {};
    std::vector<std::uint8_t> out(format.begin() + 2, format.begin() + 16);
    const auto data = riffChunk(file, "data");
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// A folder removed at the end of the test.
struct ScratchDir {
    std::filesystem::path path;
    explicit ScratchDir(const std::string& tag) {
        path = std::filesystem::temp_directory_path() /
               ("morvane-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    static int& counter() {
        static int value = 0;
        return value;
    }
};

} // namespace morvane::testing
