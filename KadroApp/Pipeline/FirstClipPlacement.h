#pragma once
// Where the host puts an AAF's first clip when the import keeps the AAF's timecode: where the host places
// the AAF's start frame on the AAF's own clock, plus the clip's samples after that start, against where it
// places the session's start frame on the session's clock (TimecodeClock::placedSample). Compared in
// samples, as the host places material: a rounded frame label cannot tell a clip a few samples early from
// one on the start.
#include "KadroApp/Pipeline/MultiAAF/MultiAAFPlacementCheck.h"

#include "KadroShared/Models/Project/Project.h"
#include "Morvane/Models/AAFSessionPayload.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kadro {

class FirstClipPlacement {
public:
    struct AAFStart {
        std::string start;             // the AAF's start label on its clock
        std::optional<FrameRate> rate; // the AAF's clock; its labels count drop-frame when it does
        std::int64_t sampleRate = 0;
        std::int64_t firstClip = 0; // the earliest clip's samples after the start
    };

    // Samples from the session's start to the first clip, negative before it; none when a label or a rate
    // cannot be read.
    static std::optional<std::int64_t> fromSessionStart(const AAFStart& aaf, const FrameRate& session,
                                                        const std::string& sessionStart);
    // The earliest clip start of the audio tracks, in samples after the AAF's start; none without clips.
    static std::optional<std::int64_t> earliestClip(const Project& project);
    static std::optional<std::int64_t> earliestClip(const morvane::AAFSessionPayload& aaf);
    // The job's refusal: the first clip (its label) lands `samplesEarly` samples before the session start.
    static std::string refusal(const std::string& firstClip, std::int64_t samplesEarly,
                               const std::string& sessionStart);
    // The option that places the AAF at a start of the user's choosing, as a sentence.
    static const char* mapOption();
};

} // namespace kadro
