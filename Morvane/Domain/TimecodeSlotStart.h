#pragma once
// A timecode component's Start as a count of its own frames. Start counts its slot's edit units when those
// are not frames: samples in a slot at the audio rate, as sample-based editors write it, are converted
// exactly to the nearest frame. A slot at a frame rate (below 1000 a second) counts the timecode's frames,
// also a 24-frame timecode on a 25 slot, as picture editors write it.
#include "Morvane/ObjectModel/AAFObject.h"

#include <cstdint>
#include <optional>

namespace morvane {

struct TimecodeSlotStart {
    using Rational = AAFObject::Rational;

    // Whether Start counts the timecode's own frames: a slot rate below 1000, no usable rate or no fps.
    static bool countsFrames(const std::optional<Rational>& slotRate, std::int64_t fps);
    // The rate at which the timecode's frames pass: the slot's when within 1 % of fps; else the picture
    // rate when it is fps's pulled-down one; else fps's nominal rate (FrameRate::ofNominal: 29.97 for a
    // drop-frame 30).
    static Rational frameRate(std::int64_t fps, bool drop, const std::optional<Rational>& slotRate,
                              double pictureRate = 0);
    // `start` in the timecode's frames; `start` itself when the slot counts frames or fps is unknown.
    static std::int64_t frames(std::int64_t start, std::int64_t fps, bool drop,
                               const std::optional<Rational>& slotRate, double pictureRate = 0);
    // `frames` of the timecode in its slot's edit units, the inverse of `frames`.
    static std::int64_t units(std::int64_t frames, std::int64_t fps, bool drop,
                              const std::optional<Rational>& slotRate, double pictureRate = 0);
    static double value(const Rational& rate) {
        return static_cast<double>(rate.num) / static_cast<double>(rate.den);
    }
};

} // namespace morvane
