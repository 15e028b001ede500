/*
 * Lists the MXF files that clips name as their first media path, and swaps first paths for
 * replacements by exact spelling. The keys given to replacing() must therefore match the payload's
 * strings, letter case included.
 */
#include "Kadro2PanelUI/Core/PTX/ProToolsSessionMedia.h"

#include <algorithm>
#include <cctype>

namespace kadro {

namespace {

// The pointer leads into the clip's own list and is void once that list is replaced; null stands
// for a missing or empty list.
const std::string* mediaFirstPath(const morvane::AAFSessionPayload::Clip& clip) {
    if (!clip.originalMediaPaths || clip.originalMediaPaths->empty()) return nullptr;
    return &clip.originalMediaPaths->front();
}

bool mediaIsMXFPath(std::string path) {
    std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return std::tolower(c); });
    return path.ends_with(".mxf");
}

} // namespace

std::vector<std::string> ProToolsSessionMedia::mxfPaths(const morvane::AAFSessionPayload& payload) {
    std::vector<std::string> paths;
    for (const auto& track : payload.tracks)
        for (const auto& clip : track.clips) {
            const auto* path = mediaFirstPath(clip);
            // Only the ending is compared without case, so two spellings of one path are listed
            // separately.
            if (path && mediaIsMXFPath(*path) && std::find(paths.begin(), paths.end(), *path) == paths.end())
                paths.push_back(*path);
        }
    return paths;
}

morvane::AAFSessionPayload
ProToolsSessionMedia::replacing(const std::map<std::string, std::string>& replacements,
                                morvane::AAFSessionPayload payload) {
    if (replacements.empty()) return payload;
    for (auto& track : payload.tracks)
        for (auto& clip : track.clips) {
            const auto* path = mediaFirstPath(clip);
            if (!path) continue;
            // `path` points into the list this assignment replaces, so it must not be read
            // afterwards.
            if (const auto it = replacements.find(*path); it != replacements.end())
                clip.originalMediaPaths = std::vector<std::string>{it->second};
        }
    return payload;
}

} // namespace kadro
