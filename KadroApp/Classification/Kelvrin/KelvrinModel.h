#pragma once
// A model folder of our "kelvrin-dense" format (KelvrinManifest), loaded and checked: a log-mel front
// end or a dense body. Predictions run on the CPU; one model may be used from several threads.
#include "KadroApp/Classification/Kelvrin/KelvrinMelFrontEnd.h"
#include "KadroApp/Classification/Kelvrin/KelvrinRules.h"
#include "KadroApp/Classification/Kelvrin/KelvrinTensor.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kadro {

class KelvrinModel {
public:
    // Throws KelvrinError::modelMissing when nothing is at `folder`, modelUnloadable with the
    // reason when it is no usable model.
    static KelvrinModel open(const std::filesystem::path& folder);

    const std::string& inputName() const { return input_; }
    const std::vector<std::string>& outputNames() const { return outputs_; }
    // The stems a group body predicts, in its logit order; empty for a model of the 19 labels.
    const std::vector<KelvrinRules::Stem>& groups() const { return groups_; }
    // A front end's samples from one frame to the next; 0 for a body.
    std::size_t frameHop() const { return frameHop_; }

    // One result per provider, in order, holding the model's outputs. Throws std::invalid_argument
    // for a provider without the model's input or with an input of the wrong shape.
    std::vector<KelvrinFeatures> predictions(const std::vector<KelvrinFeatures>& batch) const;

    // A front end's output of each segment of a shared waveform (KelvrinMelFrontEnd::segments), in
    // order. Throws std::invalid_argument for a body or a segment outside the waveform.
    std::vector<KelvrinTensor> segmentPredictions(const KelvrinTensor& waveform,
                                                  std::span<const KelvrinMelFrontEnd::Segment> segments) const;

private:
    // The outputs of a batch's inputs, in order.
    using Transform = std::function<std::vector<KelvrinTensor>(const std::vector<const KelvrinTensor*>&)>;
    using SegmentTransform = std::function<std::vector<KelvrinTensor>(
        const KelvrinTensor&, std::span<const KelvrinMelFrontEnd::Segment>)>;
    KelvrinModel(std::string input, std::vector<std::string> outputs, Transform transform,
                 SegmentTransform segmentTransform, std::size_t frameHop, std::vector<KelvrinRules::Stem> groups)
        : input_(std::move(input)), outputs_(std::move(outputs)), transform_(std::move(transform)),
          segmentTransform_(std::move(segmentTransform)), frameHop_(frameHop), groups_(std::move(groups)) {}

    std::string input_;
    std::vector<std::string> outputs_;
    Transform transform_;
    SegmentTransform segmentTransform_;
    std::size_t frameHop_ = 0;
    std::vector<KelvrinRules::Stem> groups_;
};

} // namespace kadro
