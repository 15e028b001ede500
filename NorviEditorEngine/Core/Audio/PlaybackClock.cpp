/*
 * Adds elapsed samples, with negatives counted as zero, to the seek frame, capped at the file's
 * length.
 */
#include "NorviEditorEngine/Core/Audio/PlaybackClock.h"

#include <algorithm>

namespace norvi::editor {

std::int64_t PlaybackClock::absoluteFrame(std::int64_t elapsedSamples) const {
    return std::min(frameLength, seekFrame + std::max<std::int64_t>(0, elapsedSamples));
}

} // namespace norvi::editor
