#pragma once
#include "Morvane/Domain/AAFClipParser.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace morvane {

// Numbers names that several audio clips share: "Dialog-01", "Dialog-02".
class ClipNamer {
public:
    explicit ClipNamer(const std::vector<AAFClipParser::Track>& tracks);

    // The next name for a clip of `base`, numbered in the order asked when the base is shared.
    std::string next(const std::string& base);

    // The clip's name, "Unnamed" when it has none.
    static std::string baseName(const AAFClipParser::Clip& clip) {
        return clip.name.empty() ? "Unnamed" : clip.name;
    }

private:
    std::unordered_map<std::string, std::int64_t> counts_, uses_;
};

} // namespace morvane
