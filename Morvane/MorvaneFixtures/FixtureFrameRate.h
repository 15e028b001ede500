#pragma once
// A fixture timeline's frame rate and its timecode labels, counted here on their own (not with the
// reader's counting) so that tests compare two independent results.
#include "KadroShared/Core/Coding/Coding.h"
#include <cstdint>
#include <string>

namespace morvane::fixtures {

struct FixtureFrameRate {
    std::int64_t fps = 25;   // label frames per label second
    bool dropFrame = false;  // 30-frame labels on a 30000/1001 clock skip numbers
    bool pulledDown = false; // the clock runs at fps * 1000/1001 (29.97 and the like)

    static FixtureFrameRate ndf(std::int64_t fps) { return {fps, false, false}; }
    static FixtureFrameRate df2997() { return {30, true, true}; }
    static FixtureFrameRate ndf2997() { return {30, false, true}; }

    std::int32_t editRateNumerator() const {
        return static_cast<std::int32_t>(pulledDown ? fps * 1000 : fps);
    }
    std::int32_t editRateDenominator() const { return pulledDown ? 1001 : 1; }
    // "25", "29.97 Drop", "29.97", "30".
    std::string label() const;
    // "HH:MM:SS:FF", or "HH:MM:SS;FF" with drop-frame numbering, of a frame count from zero.
    std::string timecode(std::int64_t frames) const;
    // The frame count of "HH:MM:SS:FF" (";" or ":" before the frames); throws on other text or a
    // label that drop-frame numbering skips.
    std::int64_t frames(const std::string& timecode) const;
    // The first sample of a frame counted from the timeline's start, rounded to nearest.
    std::int64_t samples(std::int64_t frames, std::int64_t sampleRate) const;

    bool operator==(const FixtureFrameRate&) const = default;
};

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, FixtureFrameRate>& r);

} // namespace morvane::fixtures
