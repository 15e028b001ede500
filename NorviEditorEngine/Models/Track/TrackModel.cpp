/*
 * Derives a file's duration when its model is built and hashes the model by value.
 */
#include "NorviEditorEngine/Models/Track/TrackModel.h"

#include "KadroShared/Models/Project/Hashing.h"

namespace norvi::editor {

// 96000 frames at 48000 give 2 s. The duration is computed only here, so changing the rate or
// frame count afterwards does not update it. A NaN rate also fails the test and gives 0.
TrackModel::TrackModel(double sampleRate, std::int64_t frameCount, std::int64_t channelCount,
                       std::vector<PeakPyramid> pyramids)
    : sampleRate(sampleRate), frameCount(frameCount), channelCount(channelCount), pyramids(std::move(pyramids)),
      duration(sampleRate > 0 ? double(frameCount) / sampleRate : 0) {}

} // namespace norvi::editor

std::size_t std::hash<norvi::editor::TrackModel>::operator()(const norvi::editor::TrackModel& model) const noexcept {
    std::size_t seed = kadro::hashValues(model.sampleRate, model.frameCount, model.channelCount, model.pyramids.size());
    for (const auto& pyramid : model.pyramids) kadro::hashCombine(seed, std::hash<norvi::editor::PeakPyramid>{}(pyramid));
    kadro::hashCombine(seed, std::hash<double>{}(model.duration));
    return seed;
}
