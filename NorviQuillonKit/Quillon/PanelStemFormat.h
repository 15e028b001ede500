#pragma once
#include <cstdint>
#include <set>

namespace quillon {

// A channel layout as the host's stem-format code: layout index in the upper 16 bits, channel count in
// the lower. Any code can be held; descriptions accept only members of `supported()`.
struct PanelStemFormat {
    std::uint32_t rawValue = 0;

    std::uint32_t channelCount() const { return rawValue & 0xFFFF; }
    std::int16_t index() const { return static_cast<std::int16_t>(rawValue >> 16); }
    bool isDroppable() const { return supported().contains(*this); }

    static const std::set<PanelStemFormat>& supported();

    static const PanelStemFormat mono, stereo, lcr, lcrs, quad, fiveZero, fiveOne, sixZero, sixOne,
        sevenZeroSDDS, sevenOneSDDS, sevenZeroDTS, sevenOneDTS, sevenZeroTwo, sevenOneTwo, fiveZeroTwo,
        fiveOneTwo, fiveZeroFour, fiveOneFour, sevenZeroFour, sevenOneFour, sevenZeroSix, sevenOneSix,
        nineZeroFour, nineOneFour, nineZeroSix, nineOneSix, ambisonics1ACN, ambisonics2ACN, ambisonics3ACN,
        ambisonics4ACN, ambisonics5ACN, ambisonics6ACN, ambisonics7ACN, none, any;

    friend auto operator<=>(const PanelStemFormat&, const PanelStemFormat&) = default;
};

} // namespace quillon
