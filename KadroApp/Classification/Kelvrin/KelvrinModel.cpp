/*
 * Makes one callable model out of a folder, whichever of the two roles its manifest gives. Opening
 * reads the manifest first, then wraps either a mel front end or a dense body in a function, so
 * that the prediction code need not know which it runs. Batches of named features go through that
 * function, while segments of one shared waveform take a second one that only a front end has.
 */
#include "KadroApp/Classification/Kelvrin/KelvrinModel.h"

#include "KadroApp/Classification/Kelvrin/KelvrinError.h"
#include "KadroApp/Classification/Kelvrin/KelvrinDenseBody.h"
#include "KadroApp/Classification/Kelvrin/KelvrinManifest.h"
#include "KadroApp/Classification/Kelvrin/KelvrinMelFrontEnd.h"

#include <memory>
#include <stdexcept>

namespace kadro {

KelvrinModel KelvrinModel::open(const std::filesystem::path& folder) {
    std::error_code ec;
    // Tested in this order so that an absent folder and a path that is no folder give different
    // errors. With the error code neither test throws; a failed query counts as a no.
    if (!std::filesystem::exists(folder, ec)) throw KelvrinError::modelMissing(folder);
    if (!std::filesystem::is_directory(folder, ec))
        throw KelvrinError::modelUnloadable(folder, "the model is not a folder");
    auto manifest = KelvrinManifest::read(folder);
    Transform transform;
    SegmentTransform segmentTransform;
    std::size_t frameHop = 0;
    if (manifest.role == KelvrinManifest::Role::frontEnd) {
        // std::function needs a callable that can be copied, and the front end cannot be, so both
        // functions share one instance that lives as long as either.
        auto frontEnd = std::make_shared<const KelvrinMelFrontEnd>(*manifest.mel);
        transform = [frontEnd](const std::vector<const KelvrinTensor*>& inputs) {
            std::vector<KelvrinTensor> out;
            for (const auto* in : inputs)
                out.push_back((*frontEnd)(*in));
            return out;
        };
        segmentTransform = [frontEnd](const KelvrinTensor& in, std::span<const KelvrinMelFrontEnd::Segment> s) {
            return frontEnd->segments(in, s);
        };
        frameHop = std::size_t(manifest.mel->hopLength);
    } else {
        auto body = std::make_shared<const KelvrinDenseBody>(folder, manifest.layers, manifest.pooling);
        transform = [body](const std::vector<const KelvrinTensor*>& inputs) { return (*body)(inputs); };
    }
    return KelvrinModel(std::move(manifest.input), std::move(manifest.outputs), std::move(transform),
                        std::move(segmentTransform), frameHop,
                        std::move(manifest.groups));
}

std::vector<KelvrinFeatures> KelvrinModel::predictions(const std::vector<KelvrinFeatures>& batch) const {
    std::vector<const KelvrinTensor*> inputs;
    inputs.reserve(batch.size());
    // The pointers borrow the batch's tensors, in batch order, and are used only during this call.
    // One missing input fails the whole batch before anything is computed.
    for (const auto& features : batch) {
        const auto input = features.find(input_);
        if (input == features.end())
            throw std::invalid_argument("the model's input \"" + input_ + "\" is missing");
        inputs.push_back(&input->second);
    }
    auto outputs = transform_(inputs);
    std::vector<KelvrinFeatures> results(outputs.size());
    // The manifest allows at most one output name. Without one the results keep their number but
    // are empty maps.
    if (!outputs_.empty())
        for (std::size_t i = 0; i < outputs.size(); ++i)
            results[i].emplace(outputs_.front(), std::move(outputs[i]));
    return results;
}

std::vector<KelvrinTensor>
KelvrinModel::segmentPredictions(const KelvrinTensor& waveform,
                                 std::span<const KelvrinMelFrontEnd::Segment> segments) const {
    if (!segmentTransform_) throw std::invalid_argument("only a front end reads the segments of a waveform");
    return segmentTransform_(waveform, segments);
}

} // namespace kadro
