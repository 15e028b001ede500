#pragma once
#include "Morvane/Domain/AAFClipParser.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace morvane {

// Numbers names that several audio clips share: "Dialog-01", "Dialog-02".
class ClipNamer {
public:
    // The tracks outlive the namer: it keeps their clips' names by view.
    explicit ClipNamer(const std::vector<AAFClipParser::Track>& tracks);

    // The next name for a clip of `base`, numbered in the order asked when the base is shared.
    std::string next(std::string_view base);

    // The clip's name, "Unnamed" when it has none.
    static std::string baseName(const AAFClipParser::Clip& clip) { return std::string(baseNameView(clip)); }
    static std::string_view baseNameView(const AAFClipParser::Clip& clip) {
        return clip.name.empty() ? std::string_view("Unnamed") : std::string_view(clip.name);
    }

private:
    // By base name: how many clips have it, and how many have been named.
    struct Uses {
        std::int64_t count = 0;
        std::int64_t named = 0;
    };
    std::unordered_map<std::string_view, Uses> uses_;
};

} // namespace morvane
