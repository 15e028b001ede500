#pragma once
#include "Morvane/Session/SessionFacts.h"
#include "Morvane/Session/TimecodeCounting.h"

#include <cstdint>
#include <string>

namespace morvane {

// What every clip's values in a session document are measured against. Labels count timecode
// frames as the editor shows them; seconds stay real time.
struct DocumentTiming {
    std::int64_t sampleRate = 0;
    TimecodeCounting counting;
    std::int64_t startFrames = 0; // the timeline's start, in label frames

    // The start counts in its timecode slot's frames; when those are not the timeline's, it is converted.
    static DocumentTiming of(const SessionFacts& facts);

    // The first sample of a label's frame ("HH:MM:SS:FF", ";" before drop frames), counting frames at the
    // nominal rate as TimecodeClock does; 0 for other forms, a sample rate below 1 or fps <= 0.
    static std::int64_t tcToSamples(const std::string& timecode, std::int64_t sampleRate, double fps);
    // The label, counting frames at the nominal rate, of the frame holding `samples` at `fps`; hours do
    // not wrap.
    static std::string samplesToTimecode(std::int64_t samples, std::int64_t sampleRate, double fps);

    double seconds(std::int64_t samples) const {
        return sampleRate == 0 ? 0.0 : static_cast<double>(samples) / static_cast<double>(sampleRate);
    }
    // Label of a length: the frames it spans, counted from zero.
    std::string timecode(std::int64_t samples) const {
        return counting.label(counting.frames(samples, sampleRate));
    }
    // Label of a timeline position; the sum saturates rather than overflowing.
    std::string timelineTimecode(std::int64_t position) const;

    // A clip's place as a document writes it: its start on the timeline, its length and its source in.
    struct ClipTimes {
        std::string startTimecode;
        double startSeconds = 0;
        std::string durationTimecode;
        double durationSeconds = 0;
        std::string sourceInTimecode;
        double sourceInSeconds = 0;
    };
    ClipTimes clipTimes(std::int64_t start, std::int64_t duration, std::int64_t sourceIn) const {
        return {timelineTimecode(start), seconds(start),     timecode(duration),
                seconds(duration),       timecode(sourceIn), seconds(sourceIn)};
    }
};

} // namespace morvane
