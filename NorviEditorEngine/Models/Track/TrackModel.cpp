#include "NorviEditorEngine/Models/Track/TrackModel.h"

namespace norvi::editor {

TrackModel::TrackModel(double sampleRate, std::int64_t frameCount, std::int64_t channelCount,
                       std::vector<PeakPyramid> pyramids)
    : sampleRate(sampleRate), frameCount(frameCount), channelCount(channelCount), pyramids(std::move(pyramids)),
      duration(sampleRate > 0 ? double(frameCount) / sampleRate : 0) {}

} // namespace norvi::editor
