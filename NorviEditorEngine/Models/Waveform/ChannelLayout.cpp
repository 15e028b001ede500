/*
 * Computes where one channel's lane sits when a height is divided evenly, giving an empty lane
 * when there are no channels.
 */
#include "NorviEditorEngine/Models/Waveform/ChannelLayout.h"

#include <algorithm>

namespace norvi::editor {

ChannelLayout::Lane ChannelLayout::lane(std::int64_t channel, std::int64_t of, double totalHeight, double spacing) {
    if (of <= 0) return {};
    // Height 100 for two lanes with spacing 10 gives 45 each, the second at 55. Spacing larger
    // than the total leaves height 0.
    const double height = std::max(0.0, (totalHeight - double(of - 1) * spacing) / double(of));
    return {(height + spacing) * double(channel), height};
}

} // namespace norvi::editor
