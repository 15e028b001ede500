#pragma once
// Folds the fade rows of one track of the session-info text into the neighbouring clips: a clip is
// lengthened over its fade and remembers by how much, so that its source points can move with it.
#include "NorviProToolsKit/SessionText/ProToolsSessionText.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kadro {

class FadeAbsorber {
public:
    FadeAbsorber() = delete;

    struct Entry {
        std::string name;
        std::int64_t startSample = 0; // after folding
        std::int64_t endSample = 0;   // after folding
        std::optional<std::string> sourceFile;
        std::int64_t headExtension = 0; // samples the start moved earlier over a fade-in
        std::int64_t tailExtension = 0; // samples the end moved later over a fade-out or cross-fade

        bool operator==(const Entry&) const = default;
    };

    // A clip's source in point (its media offset) by clip name; none when unknown.
    using SourceIn = std::function<std::optional<std::int64_t>(const std::string& clipName)>;

    // The track's clips sorted by start (rows of equal start in input order), fades folded in and left out.
    static std::vector<Entry>
    absorbingFades(const std::vector<norvi::protools::ProToolsSessionText::Row>& rows,
                   const SourceIn& sourceIn);
};

} // namespace kadro
