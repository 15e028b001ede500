/*
 * Finds what plays at a frame by scanning the start-ordered clips; where clips overlap, the
 * earlier one holds until its end.
 */
#include "NorviEditorEngine/Core/Audio/Mixing/TimelineSampleSource.h"

#include <cmath>

namespace norvi::editor {

TimelineSampleSource::Segment TimelineSampleSource::segment(std::int64_t f) const {
    for (std::size_t i = 0; i < clips.size(); ++i) {
        const auto& clip = clips[i];
        const auto start = std::int64_t(std::llround(clip.startTime * outputRate));
        // At 48000 Hz a clip at 1 s lasting 0.5 s covers frames 48000 to 71999.
        const auto end = std::int64_t(std::llround((clip.startTime + clip.duration) * outputRate));
        if (f < start) return Silence{start - f};
        if (f < end)
            return Clip{std::int64_t(i), double(f) / outputRate - clip.startTime + clip.sourceStart, end - f};
    }
    return EndOfContent{};
}

} // namespace norvi::editor
