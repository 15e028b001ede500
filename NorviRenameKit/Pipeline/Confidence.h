#pragma once
#include "NorviRenameKit/Pipeline/Hit.h"
#include <cstdint>
#include <map>
#include <span>
#include <string>

namespace norvi::rename {

// Scores one recognition: each instrument hit, each category's share and one confidence in 0...1.
class Confidence {
public:
    struct Score {
        std::map<std::string, double> categoryScores;
        double confidence = 0;
    };

    Confidence() = delete;
    // Writes the score of every instrument hit.
    static Score score(const HitList& instruments, const HitList& generalInfo, std::span<const std::uint8_t> normalized);
    static double rawScore(const Hit& hit);
    static double coverage(const HitList& instruments, const HitList& generalInfo, std::span<const std::uint8_t> normalized);
};

} // namespace norvi::rename
