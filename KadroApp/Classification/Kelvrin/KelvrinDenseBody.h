#pragma once
// The body of a "kelvrin-dense" model: statistics of each mel band over the frames (the mean, and in
// version 2 also the standard deviation), then dense layers.
#include "KadroApp/Classification/Kelvrin/KelvrinManifest.h"
#include "KadroApp/Classification/Kelvrin/KelvrinTensor.h"

#include <filesystem>
#include <vector>

namespace kadro {

class KelvrinDenseBody {
public:
    // Reads and checks the layers' weights files in `folder` (size and SHA-256); throws
    // KelvrinError::modelUnloadable.
    KelvrinDenseBody(const std::filesystem::path& folder, const std::vector<KelvrinManifest::Layer>& layers,
                     std::vector<KelvrinManifest::Pooling> pooling = {KelvrinManifest::Pooling::mean});

    // [1, outputs] of a [frames, bands] mel input whose pooled bands feed the first layer; throws
    // std::invalid_argument for another shape.
    KelvrinTensor operator()(const KelvrinTensor& mel) const;
    // The same of each input, in order.
    std::vector<KelvrinTensor> operator()(const std::vector<const KelvrinTensor*>& mels) const;

private:
    struct Layer {
        std::size_t inputs = 0;
        std::size_t outputs = 0;
        bool relu = false;
        std::vector<float> weights; // inputs x outputs: each input's weights to every output in turn
        std::vector<float> biases;
    };
    // Each pooling's statistic of every band, one pooling after the other (population deviation).
    std::vector<double> pooled(const KelvrinTensor& mel) const;

    std::vector<Layer> layers_;
    std::vector<KelvrinManifest::Pooling> pooling_;
};

} // namespace kadro
