#pragma once
// Audio files and model folders for the audio classifier's tests and benchmarks.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kadro::testing {

enum class SampleFormat { pcm16, pcm32, float32 };

// A WAV file of `frames` frames whose sample of (frame, channel) is `sample(frame, channel)`, written in
// blocks so that long files take little memory. Integer formats clip samples beyond full scale.
void writeWav(const std::filesystem::path& file, int rate, int channels, std::int64_t frames,
              const std::function<float(std::int64_t frame, int channel)>& sample,
              SampleFormat format = SampleFormat::float32);

// A 16-bit mono WAV header claiming `rate` Hz (which may be 0), with `frames` frames of silence.
void writeRawWav(const std::filesystem::path& file, std::uint32_t rate, std::uint32_t frames);

// One dense layer: `weights` holds outputs x inputs values (one row per output) and then the biases.
struct DenseLayer {
    std::size_t inputs = 0;
    std::size_t outputs = 0;
    bool relu = false;
    std::vector<float> weights;
};

inline constexpr int melBands = 16;

// "kelvrin_frontend.mlmodelc" in `resources`: a log-mel front end of `melBands` bands; with a range,
// version 2, relative to each window's largest band energy.
void writeFrontEnd(const std::filesystem::path& resources, std::optional<double> rangeDb = std::nullopt);
// "kelvrin_body.mlmodelc" in `resources` with these layers, their files' sizes and SHA-256 in the
// manifest, and the output named `output` (none when empty).
void writeBody(const std::filesystem::path& resources, const std::vector<DenseLayer>& layers,
               const std::string& output = "logits");
// The same as a version 2 body that pools the bands by `pooling` ("mean", "std") and predicts the
// stems `groups` in this order.
void writeGroupBody(const std::filesystem::path& resources, const std::vector<DenseLayer>& layers,
                    const std::vector<std::string>& pooling, const std::vector<std::string>& groups);
// One linear layer from the mel bands to `outputs` logits, every weight `weight(o, i)`, no bias.
DenseLayer linearLayer(std::size_t outputs, const std::function<float(std::size_t o, std::size_t i)>& weight);
// A linear map that answers a sine and noise differently.
DenseLayer respondingLayer(std::size_t outputs = 19);
// Both models of a working pair.
void writeModels(const std::filesystem::path& resources);

} // namespace kadro::testing
