#pragma once
#include "StandIns/ProTools/Session/StandInTimecodeRate.h"

#include <cstdint>
#include <optional>
#include <string>

namespace standin {

struct StandInSession;

// Timeline positions as the host writes and reads them. The session keeps positions in samples from
// its start; on the wire a sample count is from the session start or from time code zero (the
// session's switch), and time code is a label of the session's rate counted from time code zero,
// where the session start lies at its start time code.
class TimelinePosition {
public:
    enum class Unit { samples, timeCode };

    // "TLType_Samples" / "Samples" and "TLType_TimeCode" / "TimeCode"; none for the units the stand-in
    // does not count in.
    static std::optional<Unit> unitNamed(const std::string& token);
    // The same, refusing the other units.
    static Unit requireUnit(const std::string& token);

    // A wire position into samples from the session start. Refuses text that is not a position in the
    // unit, a drop-frame label that does not exist, and a position before the session start.
    static std::int64_t parse(const std::string& text, Unit unit, const StandInSession& session);
    // A position from the session start as the wire writes it; `subFrames` adds hundredths of a frame.
    static std::string format(std::int64_t samples, Unit unit, const StandInSession& session,
                              bool subFrames = false);

    // A sample count from the session start as the wire counts it.
    static std::int64_t wireSamples(std::int64_t samples, const StandInSession& session);

    // Time-code arithmetic from time code zero.
    // "hh:mm:ss:ff" (";" before the frames also reads) into samples; refuses labels that do not exist.
    static std::int64_t labelSamples(const std::string& label, std::int64_t sampleRate,
                                     const StandInTimecodeRate& rate);
    // The first sample of the frame numbered `frames` from time code zero: the exact time rounded up, so
    // that the frame's samples all lie at or after it.
    static std::int64_t frameStart(std::int64_t frames, std::int64_t sampleRate,
                                   const StandInTimecodeRate& rate);
    // The label of the frame a sample lies in ("01:00:00:00", drop frame "01:00:00;00"), with hundredths
    // of a frame when asked.
    static std::string label(std::int64_t samples, std::int64_t sampleRate, const StandInTimecodeRate& rate,
                             bool subFrames = false);
};

} // namespace standin
