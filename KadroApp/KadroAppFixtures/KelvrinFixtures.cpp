/*
 * Writes the files that classifier tests read: WAV clips from a sample function or as plain
 * silence, and small model folders made of a JSON manifest and raw weight files. The front end and
 * the body go into separate folders under one resources directory, and both body writers share the
 * code that stores the layers and describes them with size and hash. The layer builders produce
 * weights by formula, so no binary fixtures are needed. Missing directories are created on the
 * way.
 */
#include "KadroApp/KadroAppFixtures/KelvrinFixtures.h"

#include "KadroShared/Core/Coding/HexText.h"
#include "Morvane/Extraction/WAVWriter.h"
#include "NorviRenameKit/Internal/Sha256.h"

#include <nlohmann/json.hpp>
#include <sndfile.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <span>
#include <stdexcept>

namespace kadro::testing {

namespace {

// Also used for weights and audio bytes: binary mode keeps newline bytes untouched, and the
// string's length, not a zero byte, decides how much is written. An existing file is replaced.
void writeText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Shifting the bits out lowest byte first gives the same file on any host byte order. For example
// 1.0f has the bits 0x3F800000 and is stored as 00 00 80 3F.
std::string littleEndian(const std::vector<float>& values) {
    std::string bytes;
    bytes.reserve(values.size() * 4);
    for (float v : values) {
        const auto bits = std::bit_cast<std::uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(char((bits >> shift) & 0xFF));
    }
    return bytes;
}

} // namespace

// The callback gets the frame index counted from the start of the file and the channel, and
// returns a sample where 1.0 is full scale. With zero frames it is never called and the file holds
// no audio.
void writeWav(const std::filesystem::path& file, int rate, int channels, std::int64_t frames,
              const std::function<float(std::int64_t, int)>& sample, SampleFormat format) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | (format == SampleFormat::pcm16   ? SF_FORMAT_PCM_16
                                   : format == SampleFormat::pcm32 ? SF_FORMAT_PCM_32
                                                                   : SF_FORMAT_FLOAT);
    std::filesystem::create_directories(file.parent_path());
    SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
    // No handle exists after a failed open, so the error text is asked for with a null one.
    if (!out) throw std::runtime_error(std::string("cannot write a WAV: ") + sf_strerror(nullptr));
    // Integer samples beyond full scale clip, as a recorder's would, instead of wrapping to the other sign.
    if (format != SampleFormat::float32) sf_command(out, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    // Writing in blocks limits the buffer to 65536 frames however long the clip is. 70000 frames
    // are written as 65536 and then 4464.
    constexpr std::int64_t block = 65536;
    std::vector<float> buffer;
    for (std::int64_t start = 0; start < frames; start += block) {
        const auto n = std::min(block, frames - start);
        buffer.resize(std::size_t(n * channels));
        for (std::int64_t f = 0; f < n; ++f)
            for (int c = 0; c < channels; ++c)
                buffer[std::size_t(f * channels + c)] = sample(start + f, c);
        // This call counts frames, not single samples, so n is not multiplied by the channel
        // count.
        sf_writef_float(out, buffer.data(), n);
    }
    sf_close(out);
}

// Silent 16-bit mono, put together without libsndfile. Each frame takes two bytes, so 1000 frames
// give 2000 zero bytes after the header. The size is computed in 32 bits, so frames must stay
// below 2^31.
void writeRawWav(const std::filesystem::path& file, std::uint32_t rate, std::uint32_t frames) {
    const auto header = morvane::WAVWriter::header(frames * 2, rate, 16, 1);
    writeText(file, std::string(header.begin(), header.end()) + std::string(frames * 2, '\0'));
}

// At 32000 Hz a hop of 320 samples is 10 ms, or 100 mel frames per second, and the upper limit of
// 16000 Hz is half the sample rate. The band count is the constant that linearLayer uses for its
// inputs, so the two models fit together.
void writeFrontEnd(const std::filesystem::path& resources, std::optional<double> rangeDb) {
    nlohmann::json manifest = {{"format", "kelvrin-dense"},
                                     {"version", 1},
                                     {"role", "frontend"},
                                     {"input", "waveform"},
                                     {"outputs", {"mel"}},
                                     {"mel",
                                      {{"sampleRate", 32000},
                                       {"fftSize", 1024},
                                       {"hopLength", 320},
                                       {"bands", melBands},
                                       {"minHz", 0},
                                       {"maxHz", 16000}}}};
    // The range key is written only together with version 2; without a range the manifest stays at
    // version 1 and has no such key.
    if (rangeDb) {
        manifest["version"] = 2;
        manifest["mel"]["rangeDb"] = *rangeDb;
    }
    writeText(resources / "kelvrin_frontend.mlmodelc" / "manifest.json", manifest.dump(2));
}

namespace {

// The body's manifest (version 1) after writing its layers' files into `folder`.
nlohmann::json bodyManifest(const std::filesystem::path& folder, const std::vector<DenseLayer>& layers,
                            const std::string& output) {
    // Created as an array explicitly, so that a body without layers is written as [] and not as
    // null.
    nlohmann::json described = nlohmann::json::array();
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const auto& layer = layers[i];
        const auto bytes = littleEndian(layer.weights);
        const auto name = "dense" + std::to_string(i) + ".f32";
        writeText(folder / name, bytes);
        // Size and hash are taken from the same bytes that were just written, so the manifest
        // matches the file.
        const auto digest = norvi::rename::sha256(bytes);
        described.push_back({{"inputs", layer.inputs},
                             {"outputs", layer.outputs},
                             {"activation", layer.relu ? "relu" : "linear"},
                             {"file", name},
                             {"bytes", bytes.size()},
                             {"sha256", lowerHex(std::span<const std::uint8_t>(digest))}});
    }
    nlohmann::json outputs = nlohmann::json::array();
    // An empty name means a body that declares no outputs: the list stays [] instead of holding an
    // empty string.
    if (!output.empty()) outputs.push_back(output);
    return {{"format", "kelvrin-dense"}, {"version", 1},       {"role", "body"}, {"input", "mel"},
            {"outputs", outputs},        {"layers", described}};
}

} // namespace

void writeBody(const std::filesystem::path& resources, const std::vector<DenseLayer>& layers,
               const std::string& output) {
    const auto folder = resources / "kelvrin_body.mlmodelc";
    writeText(folder / "manifest.json", bodyManifest(folder, layers, output).dump(2));
}

// Starts from the version 1 manifest, raises the version and adds the pooling and group keys. It
// uses the same folder as writeBody, so the later call of the two decides which manifest remains.
void writeGroupBody(const std::filesystem::path& resources, const std::vector<DenseLayer>& layers,
                    const std::vector<std::string>& pooling, const std::vector<std::string>& groups) {
    const auto folder = resources / "kelvrin_body.mlmodelc";
    auto manifest = bodyManifest(folder, layers, "logits");
    manifest["version"] = 2;
    manifest["pooling"] = pooling;
    manifest["predicts"] = "groups";
    manifest["groups"] = groups;
    writeText(folder / "manifest.json", manifest.dump(2));
}

// Weights are stored output by output: the one for output o and input i sits at o * inputs + i.
DenseLayer linearLayer(std::size_t outputs, const std::function<float(std::size_t, std::size_t)>& weight) {
    DenseLayer layer{std::size_t(melBands), outputs, false, {}};
    for (std::size_t o = 0; o < outputs; ++o)
        for (std::size_t i = 0; i < layer.inputs; ++i)
            layer.weights.push_back(weight(o, i));
    // One zero per output follows the weights, so the layer holds outputs * (inputs + 1) values in
    // all.
    layer.weights.resize(layer.weights.size() + outputs, 0.0f);
    return layer;
}

// The sine gives repeatable weights between -0.05 and 0.05 that differ from output to output: for
// input 0, output 0 gets about 0.042 and output 1 about 0.049.
DenseLayer respondingLayer(std::size_t outputs) {
    return linearLayer(
        outputs, [](std::size_t o, std::size_t i) { return 0.05f * std::sin(float(o * 7 + i * 3 + 1)); });
}

// The smallest complete pair: a front end and a body with one linear layer, using the declared
// default arguments.
void writeModels(const std::filesystem::path& resources) {
    writeFrontEnd(resources);
    writeBody(resources, {respondingLayer()});
}

} // namespace kadro::testing
