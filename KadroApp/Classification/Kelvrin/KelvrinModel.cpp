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
    if (!std::filesystem::exists(folder, ec)) throw KelvrinError::modelMissing(folder);
    if (!std::filesystem::is_directory(folder, ec))
        throw KelvrinError::modelUnloadable(folder, "the model is not a folder");
    auto manifest = KelvrinManifest::read(folder);
    Transform transform;
    SegmentTransform segmentTransform;
    std::size_t frameHop = 0;
    if (manifest.role == KelvrinManifest::Role::frontEnd) {
        auto frontEnd = std::make_shared<const KelvrinMelFrontEnd>(*manifest.mel);
        transform = [frontEnd](const KelvrinTensor& in) { return (*frontEnd)(in); };
        segmentTransform = [frontEnd](const KelvrinTensor& in, std::span<const KelvrinMelFrontEnd::Segment> s) {
            return frontEnd->segments(in, s);
        };
        frameHop = std::size_t(manifest.mel->hopLength);
    } else {
        auto body = std::make_shared<const KelvrinDenseBody>(folder, manifest.layers, manifest.pooling);
        transform = [body](const KelvrinTensor& in) { return (*body)(in); };
    }
    return KelvrinModel(std::move(manifest.input), std::move(manifest.outputs), std::move(transform),
                        std::move(segmentTransform), frameHop,
                        std::move(manifest.groups));
}

std::vector<KelvrinFeatures> KelvrinModel::predictions(const std::vector<KelvrinFeatures>& batch) const {
    std::vector<KelvrinFeatures> results;
    results.reserve(batch.size());
    for (const auto& features : batch) {
        const auto input = features.find(input_);
        if (input == features.end())
            throw std::invalid_argument("the model's input \"" + input_ + "\" is missing");
        auto output = transform_(input->second);
        KelvrinFeatures result;
        if (!outputs_.empty()) result.emplace(outputs_.front(), std::move(output));
        results.push_back(std::move(result));
    }
    return results;
}

std::vector<KelvrinTensor>
KelvrinModel::segmentPredictions(const KelvrinTensor& waveform,
                                 std::span<const KelvrinMelFrontEnd::Segment> segments) const {
    if (!segmentTransform_) throw std::invalid_argument("only a front end reads the segments of a waveform");
    return segmentTransform_(waveform, segments);
}

} // namespace kadro
