/*
 * Loads dense layers from checked weight files and runs pooled mel statistics through them. The
 * constructor reorders each weight matrix so that one input's weights to all outputs lie side by
 * side, the layout the batch loop walks. A call checks each mel's shape, pools it into one vector,
 * then takes the whole batch through layer after layer. Sums are kept in double and narrowed to
 * float only in the result. Calls change no member, so they share nothing but the loaded layers.
 */
#include "KadroApp/Classification/Kelvrin/KelvrinDenseBody.h"

#include "KadroApp/Classification/Kelvrin/KelvrinModelFile.h"
#include "KadroShared/Core/Utils/ByteOrder.h"
#include "KadroShared/Core/Utils/NumberText.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace kadro {

namespace {

// Little-endian float32 values from `bytes` at `offset`.
std::vector<float> littleEndianFloats(const std::string& bytes, std::size_t offset, std::size_t count) {
    // Bounds are not tested here: the caller must pass bytes that hold at least offset + 4 *
    // count.
    std::vector<float> out(count);
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data()) + offset;
    for (std::size_t i = 0; i < count; ++i, p += 4)
        out[i] = std::bit_cast<float>(loadLE<std::uint32_t>(p));
    return out;
}

} // namespace

KelvrinDenseBody::KelvrinDenseBody(const std::filesystem::path& folder,
                                   const std::vector<KelvrinManifest::Layer>& layers,
                                   std::vector<KelvrinManifest::Pooling> pooling)
    : pooling_(std::move(pooling)) {
    for (const auto& l : layers) {
        const auto bytes = KelvrinModelFile::readChecked(folder, l.file, l.bytes, l.sha256);
        const auto weightCount = l.inputs * l.outputs;
        const auto rows = littleEndianFloats(bytes, 0, weightCount); // outputs x inputs in the file
        std::vector<float> byInput(weightCount);
        // Transposes the matrix. With 3 inputs and 2 outputs, the weight from input 2 to output 0
        // moves from rows[2] to byInput[4].
        for (std::size_t o = 0; o < l.outputs; ++o)
            for (std::size_t i = 0; i < l.inputs; ++i)
                byInput[i * l.outputs + o] = rows[o * l.inputs + i];
        // The biases follow the weights in the same file: 3 inputs and 2 outputs make 6 weights,
        // so the biases start at byte 24.
        layers_.push_back(
            Layer{l.inputs, l.outputs, l.relu, std::move(byInput), littleEndianFloats(bytes, 4 * weightCount, l.outputs)});
    }
}

// Needs at least one frame, which the calling operator has checked, because the mean divides by
// the frame count.
std::vector<double> KelvrinDenseBody::pooled(const KelvrinTensor& mel) const {
    const std::size_t bands = mel.shape[1], frames = mel.shape[0];
    const auto at = [&](std::size_t f, std::size_t b) { return double(mel.values[f * bands + b]); };
    std::vector<double> mean(bands, 0.0);
    for (std::size_t f = 0; f < frames; ++f)
        for (std::size_t b = 0; b < bands; ++b)
            mean[b] += at(f, b);
    for (auto& v : mean)
        v /= double(frames);
    // Grows by one value per band for each pooling, in the order of pooling_. That order must be
    // the one the first layer's weights expect: two poolings of 64 bands give 128 values, the
    // first pooling's 64 in front.
    std::vector<double> out;
    for (const auto pooling : pooling_) {
        if (pooling == KelvrinManifest::Pooling::mean) {
            out.insert(out.end(), mean.begin(), mean.end());
            continue;
        }
        std::vector<double> sums(bands, 0.0);
        if (pooling == KelvrinManifest::Pooling::std) {
            for (std::size_t f = 0; f < frames; ++f)
                for (std::size_t b = 0; b < bands; ++b) {
                    // A band with the values 1 and 3 has mean 2 and squared differences summing to
                    // 2, so its deviation is sqrt(2 / 2) = 1.
                    const double d = at(f, b) - mean[b];
                    sums[b] += d * d;
                }
            for (auto& v : sums)
                out.push_back(std::sqrt(v / double(frames)));
            continue;
        }
        // delta: a single frame has no change
        for (std::size_t f = 1; f < frames; ++f)
            for (std::size_t b = 0; b < bands; ++b)
                sums[b] += std::abs(at(f, b) - at(f - 1, b));
        // Averages over the steps between frames, one fewer than the frames: values 1, 4, 2 change
        // by 3 and 2, giving 5 / 2 = 2.5.
        for (auto& v : sums)
            out.push_back(frames > 1 ? v / double(frames - 1) : 0.0);
    }
    return out;
}

KelvrinTensor KelvrinDenseBody::operator()(const KelvrinTensor& mel) const {
    // A batch of one, so single and batched inputs go through the same arithmetic; one input
    // always gives one output, so front() exists.
    return std::move((*this)(std::vector<const KelvrinTensor*>{&mel}).front());
}

std::vector<KelvrinTensor> KelvrinDenseBody::operator()(const std::vector<const KelvrinTensor*>& mels) const {
    // Each pooling fills an equal share of the first layer's inputs: 128 inputs with 2 poolings
    // mean 64 bands. This needs at least one layer and one pooling.
    const std::size_t bands = layers_.front().inputs / pooling_.size();
    std::vector<std::vector<double>> xs;
    xs.reserve(mels.size());
    for (const auto* mel : mels) {
        // Checked before pooling, which indexes the values by this shape without further tests.
        if (mel->shape.size() != 2 || mel->shape[1] != bands || mel->shape[0] == 0 ||
            mel->values.size() != mel->shape[0] * bands)
            throw std::invalid_argument("the body takes a mel input of " + decimalText(bands) + " bands");
        xs.push_back(pooled(*mel));
    }
    for (const auto& layer : layers_) {
        // Each output's sum runs over the inputs in order, as a dot product would; all outputs and all
        // inputs of the batch side by side, so that each input's weights are read once per batch. A zero
        // input (ReLU's) adds nothing.
        std::vector<std::vector<double>> ys(xs.size(), std::vector<double>(layer.biases.begin(), layer.biases.end()));
        for (std::size_t i = 0; i < layer.inputs; ++i) {
            const float* weights = layer.weights.data() + i * layer.outputs;
            for (std::size_t b = 0; b < xs.size(); ++b) {
                const double xi = xs[b][i];
                if (xi == 0) continue;
                double* y = ys[b].data();
                for (std::size_t o = 0; o < layer.outputs; ++o)
                    y[o] += double(weights[o]) * xi;
            }
        }
        // A NaN is not less than 0, so it passes through instead of turning into 0.
        if (layer.relu)
            for (auto& y : ys)
                for (auto& v : y)
                    v = v < 0 ? 0.0 : v;
        xs = std::move(ys);
    }
    std::vector<KelvrinTensor> out;
    out.reserve(xs.size());
    for (const auto& x : xs)
        out.push_back(KelvrinTensor{{1, x.size()}, std::vector<float>(x.begin(), x.end())});
    return out;
}

} // namespace kadro
