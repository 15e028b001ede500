#include "Morvane/Session/ClipNamer.h"

#include <algorithm>

namespace morvane {

ClipNamer::ClipNamer(const std::vector<AAFClipParser::Track>& tracks) {
    for (const auto& track : tracks)
        if (!track.isVideo)
            for (const auto& clip : track.clips)
                ++counts_[baseName(clip)];
}

std::string ClipNamer::next(const std::string& base) {
    const auto count = counts_[base];
    if (count < 2) return base;
    const auto n = ++uses_[base];
    const int width = std::max<int>(2, static_cast<int>(std::to_string(count).size()));
    std::string digits = std::to_string(n);
    if (digits.size() < static_cast<std::size_t>(width)) digits.insert(0, width - digits.size(), '0');
    return base + "-" + digits;
}

} // namespace morvane
