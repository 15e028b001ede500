#pragma once
// The MXF media a session payload refers to, and the payload with those media swapped for converted
// files.
#include "Morvane/Models/AAFSessionPayload.h"

#include <map>
#include <string>
#include <vector>

namespace kadro {

class ProToolsSessionMedia {
public:
    ProToolsSessionMedia() = delete;

    // Each clip's first media path that ends in ".mxf" in any case, once, in order of first appearance.
    static std::vector<std::string> mxfPaths(const morvane::AAFSessionPayload& payload);
    // Clips whose first media path is a key of `replacements` keep only its replacement as media.
    static morvane::AAFSessionPayload replacing(const std::map<std::string, std::string>& replacements,
                                                morvane::AAFSessionPayload payload);
};

} // namespace kadro
