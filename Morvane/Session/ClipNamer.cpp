/*
 * Counts the audio clips under each base name up front, so that the first name handed out already
 * shows whether the base is shared.
 */
#include "Morvane/Session/ClipNamer.h"

#include <algorithm>

namespace morvane {

ClipNamer::ClipNamer(const std::vector<AAFClipParser::Track>& tracks) {
    for (const auto& track : tracks)
        if (!track.isVideo)
            for (const auto& clip : track.clips)
                ++uses_[baseNameView(clip)].count;
}

std::string ClipNamer::next(std::string_view base) {
    const auto found = uses_.find(base);
    if (found == uses_.end() || found->second.count < 2) return std::string(base);
    auto& uses = found->second;
    const auto n = ++uses.named;
    // At least two digits, more when the count needs them: with 100 clips named "Dialog" the first
    // is "Dialog-001".
    const int width = std::max<int>(2, static_cast<int>(std::to_string(uses.count).size()));
    std::string digits = std::to_string(n);
    if (digits.size() < static_cast<std::size_t>(width)) digits.insert(0, width - digits.size(), '0');
    std::string name(base);
    name += '-';
    name += digits;
    return name;
}

} // namespace morvane
