/*
 * Works out where an AAF's first clip lands against the session start and words the refusal when
 * that is too early. A caller takes the clip's offset from one of the earliestClip overloads,
 * hands it over in AAFStart, and reads the sign of the result. Nothing is held between calls.
 */
#include "KadroApp/Pipeline/FirstClipPlacement.h"

#include "KadroApp/Pipeline/SessionTimecodeLabels.h"

#include "KadroShared/Core/Utils/TimecodeClock.h"

namespace kadro {

std::optional<std::int64_t> FirstClipPlacement::fromSessionStart(const AAFStart& aaf,
                                                                 const FrameRate& session,
                                                                 const std::string& sessionStart) {
    // Has to come before the clock is used, since the rate is dereferenced in the sum below.
    if (aaf.sampleRate <= 0 || !aaf.rate) return std::nullopt;
    const auto aafFrames = SessionTimecodeLabels(aaf.rate, std::nullopt).frames(aaf.start);
    const auto sessionFrames = SessionTimecodeLabels(aaf.rate, session).frames(sessionStart);
    if (!aafFrames || !sessionFrames) return std::nullopt;
    // Both labels are placed at the AAF's sample rate, so the difference is in one unit. With the
    // AAF start placed at 172800000, a first clip at 0 and the session start placed at 172800005,
    // the result is -5: five samples early.
    return TimecodeClock::placedSample(*aafFrames, aaf.sampleRate, *aaf.rate) + aaf.firstClip -
           TimecodeClock::placedSample(*sessionFrames, aaf.sampleRate, session);
}

std::optional<std::int64_t> FirstClipPlacement::earliestClip(const Project& project) {
    // Kept optional instead of starting from 0, so that a clip at sample 0 differs from having no
    // clips.
    std::optional<std::int64_t> out;
    for (const auto& track : project.tracks) {
        if (track.mediaType != MediaType::audio) continue;
        for (const auto& placed : track.clips)
            if (!out || placed.startSample < *out) out = placed.startSample;
    }
    return out;
}

std::optional<std::int64_t> FirstClipPlacement::earliestClip(const morvane::AAFSessionPayload& aaf) {
    std::optional<std::int64_t> out;
    for (const auto& track : aaf.tracks)
        for (const auto& clip : track.clips)
            if (!out || clip.timelineStartSamples < *out) out = clip.timelineStartSamples;
    return out;
}

// Takes the distance as a positive count, so an offset of -5 is passed as 5. The text of mapOption
// starts with a space because it is joined straight on here.
std::string FirstClipPlacement::refusal(const std::string& firstClip, std::int64_t samplesEarly,
                                        const std::string& sessionStart) {
    return "The AAF\u2019s first clip (" + firstClip + ") would land " + std::to_string(samplesEarly) +
           (samplesEarly == 1 ? " sample" : " samples") + " before the session start (" + sessionStart +
           "), so nothing was imported." + mapOption();
}

const char* FirstClipPlacement::mapOption() {
    return " Choose \u201cMap start timecode to\u201d under Timecode Mapping to place it at a start of your "
           "choosing.";
}

} // namespace kadro
