#pragma once
#include "KadroShared/Core/Async/CancelToken.h"
#include "NorviEditorEngine/Models/Track/Track.h"

#include <optional>
#include <vector>

namespace norvi::editor {

// Onset strength over time from the lanes' peak pyramids (no audio is decoded): per lane the loudest
// level of any clip in each frame, its rises normalised so every lane counts alike, summed over the
// lanes, with the slowly varying part removed.
class OnsetEnvelope {
public:
    static constexpr double defaultFrameRate = 100;

    // The onset envelope of all lanes over `duration` seconds; empty when there is nothing to analyse
    // or `cancel` has been cancelled (tested before each lane).
    static std::vector<float> envelope(const std::vector<Track>& tracks, double duration,
                                       double frameRate = defaultFrameRate, const kadro::CancelToken& cancel = {});
    // The onset envelope of one amplitude curve given directly.
    static std::vector<float> envelope(const std::vector<float>& fromSamples, double frameRate);

private:
    static bool accumulate(const TrackClip& clip, std::vector<float>& into, double frameRate);
    static std::optional<std::vector<float>> normalisedOnsets(const std::vector<float>& fromAmplitude);
    static std::vector<float> removingLocalMean(std::vector<float> values, double frameRate);
};

} // namespace norvi::editor
