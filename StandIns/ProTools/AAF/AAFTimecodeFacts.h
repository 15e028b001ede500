#pragma once
// The rates and start a timeline's slots give: the sample rate of its sound or picture slots counting
// samples, and the time code of the timecode slot whose edit rate agrees with its own frames a
// second (the picture's rate first), its start in frames.
#include "StandIns/ProTools/AAF/StoredObject.h"

#include <cstdint>
#include <vector>

namespace standin::aaf {

struct AAFTimecodeFacts {
    enum class Kind { sound, picture, timecode, other };

    std::int64_t sampleRate = 48000;
    double timecodeRate = 25;
    bool dropFrame = false;
    std::int64_t startFrames = 0;

    static AAFTimecodeFacts of(const std::vector<StoredObject>& slots);
    // A segment's kind by its data definition (or its first component's, when `orFirstComponent`).
    static Kind kindOf(const StoredObject& segment, bool orFirstComponent);
};

} // namespace standin::aaf
