#pragma once
// A marker's timecode: a sample position counted from the project's start timecode, labelled as the
// session counts its timecode (frame-count form through TimecodeClock, drop-frame when the start is
// written so at a rate that drops frames); before zero, each field the floor of its signed remainder. Pure.
#include <cstdint>
#include <string>

namespace kadro {

struct MarkerTimecode {
    MarkerTimecode() = delete;

    // A missing field counts as 0; not four fields, or a sum out of range, gives 0.
    static std::int64_t startOffsetSamples(const std::string& startTimecode, std::int64_t sampleRate, double frameRate);
    // "00:00:00:00" for a sample rate below 1 and for positions out of range.
    static std::string string(std::int64_t samples, const std::string& startTimecode, std::int64_t sampleRate,
                              double frameRate);
};

} // namespace kadro
