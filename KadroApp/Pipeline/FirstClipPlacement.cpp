#include "KadroApp/Pipeline/FirstClipPlacement.h"

#include "KadroApp/Pipeline/SessionTimecodeLabels.h"

#include "KadroShared/Core/Utils/Timecode.h"

#include <algorithm>
#include <cmath>

namespace kadro {

namespace {

// Frames per second as a fraction: a rate within 0.01 of n × 1000/1001 (or a drop-frame one) runs at
// exactly that, a rate within 0.01 of a whole number at it, any other to the thousandth.
struct ExactRate {
    std::int64_t frames = 0;
    std::int64_t seconds = 1;
};

std::optional<ExactRate> exactRate(double fps, bool dropFrame) {
    if (!std::isfinite(fps) || fps < 1) return std::nullopt;
    const auto nominal = Timecode::nearest(fps);
    const double pulled = static_cast<double>(nominal) * 1000 / 1001;
    if (std::abs(fps - pulled) < 0.01 || (dropFrame && nominal % 30 == 0)) return ExactRate{nominal * 1000, 1001};
    if (std::abs(fps - static_cast<double>(nominal)) < 0.01) return ExactRate{nominal, 1};
    return ExactRate{Timecode::nearest(fps * 1000), 1000};
}

// The first sample of frame `frames` from timecode zero: its exact time rounded up.
std::int64_t firstSample(std::int64_t frames, std::int64_t sampleRate, const ExactRate& rate) {
    const auto numerator = static_cast<__int128>(frames) * sampleRate * rate.seconds;
    const auto q = numerator / rate.frames;
    return static_cast<std::int64_t>(q * rate.frames < numerator ? q + 1 : q);
}

} // namespace

std::optional<std::int64_t> FirstClipPlacement::fromSessionStart(const AAFStart& aaf,
                                                                 const MultiAAFPlacementCheck::FrameRate& session,
                                                                 const std::string& sessionStart) {
    if (aaf.sampleRate <= 0) return std::nullopt;
    const auto aafRate = exactRate(aaf.frameRate, Timecode::saysDropFrame(aaf.start));
    const auto sessionRate = exactRate(session.fps, session.dropFrame);
    if (!aafRate || !sessionRate) return std::nullopt;
    const auto aafFrames = Timecode::frames(aaf.start, Timecode::nearest(aaf.frameRate));
    const auto sessionFrames = SessionTimecodeLabels(aaf.frameRate, session).frames(sessionStart);
    if (!aafFrames || !sessionFrames) return std::nullopt;
    return firstSample(*aafFrames, aaf.sampleRate, *aafRate) + aaf.firstClip -
           firstSample(*sessionFrames, aaf.sampleRate, *sessionRate);
}

std::optional<std::int64_t> FirstClipPlacement::earliestClip(const Project& project) {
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
