#pragma once
#include <string>

namespace norvi::rename {

// A model resolver's answer for a name without instrument hits.
struct ModelGuess {
    std::string category;
    std::string instrument;
    double confidence = 0;
    bool operator==(const ModelGuess&) const = default;
};

} // namespace norvi::rename
