/*
 * Edits clips without touching the original: each operation copies the clip, adjusts the copy and
 * returns it. A clip is a window into a file, from sourceStart for duration seconds, placed at
 * startTime on the timeline, and the edits keep these three numbers in step. The silence
 * operations ask SilenceDetector for the sounding stretches in file time, convert them to timeline
 * time and, when trimming, hand over to trimmedStart or trimmedEnd.
 */
#include "NorviEditorEngine/Models/Track/TrackClip.h"

#include "KadroShared/Models/Project/Hashing.h"

#include "NorviEditorEngine/Models/Waveform/SilenceDetector.h"

#include <algorithm>

namespace norvi::editor {

namespace {

// Minimum clip length in seconds that both silence trims pass on.
constexpr double silenceTrimMinimum = 0.05;

// Looks at the first channel only. Without a pyramid the result is empty, which makes the silence
// trims return the clip unchanged.
std::vector<SilenceDetector::Segment> soundingSegments(const TrackModel& model, std::optional<float> threshold,
                                                       double minSilence, double minSegment) {
    if (model.pyramids.empty()) return {};
    return SilenceDetector::segments(model.pyramids.front(), model.sampleRate, threshold, minSilence, minSegment);
}

} // namespace

// A file of 10 s entered at 4 s gives a duration of 6 s, and entered at 12 s gives 0. An explicit
// duration is stored as passed, without comparing it to the file length. The duration is worked
// out before the model parameter is moved from, as the members are declared in that order.
TrackClip::TrackClip(kadro::Uuid id, std::string name, double startTime, std::filesystem::path sourceURL,
                     TrackModel model, double sourceStart, std::optional<double> duration)
    : id(id), name(std::move(name)), startTime(startTime), sourceStart(sourceStart),
      duration(duration ? *duration : std::max(0.0, model.duration - sourceStart)), sourceURL(std::move(sourceURL)),
      model(std::move(model)) {}

std::optional<TrackClip::Halves> TrackClip::split(double at) const {
    // Written as negated comparisons so that a NaN position is refused too.
    if (!(at > startTime) || !(at < endTime())) return std::nullopt;
    const double d = at - startTime;
    // Both halves start as full copies, so name, file and model carry over. A clip at 10 s with
    // sourceStart 2 and duration 6, cut at 13, gives a left half of 3 s and a right half at 13
    // with sourceStart 5 and duration 3.
    Halves halves{*this, *this};
    halves.left.id = kadro::Uuid::random();
    halves.left.duration = d;
    halves.right.id = kadro::Uuid::random();
    halves.right.startTime = at;
    halves.right.sourceStart = sourceStart + d;
    halves.right.duration = duration - d;
    return halves;
}

TrackClip TrackClip::trimmedStart(double toStartTime, double minDuration) const {
    // The timeline position at which sourceStart would reach 0. With startTime 10 and sourceStart
    // 2 that is 8.
    const double earliest = startTime - sourceStart;
    const double latest = startTime + duration - minDuration;
    const double wanted = toStartTime <= earliest ? earliest : toStartTime;
    // The latest start is applied last, which is why the minimum duration beats the source limit.
    const double newStart = latest < wanted ? latest : wanted;
    const double delta = newStart - startTime;
    TrackClip trimmed = *this;
    // All three values shift by the same delta so that the end stays put and the audio does not
    // slide. Moving a clip from 10 to 8 with sourceStart 2 and duration 5 gives sourceStart 0,
    // duration 7 and still an end of 15.
    trimmed.startTime = newStart;
    trimmed.sourceStart = sourceStart + delta;
    trimmed.duration = duration - delta;
    return trimmed;
}

TrackClip TrackClip::trimmedEnd(double toEndTime, double minDuration) const {
    const double shortestEnd = startTime + minDuration;
    // Where the file runs out on the timeline: a 9 s file entered at 2 s by a clip at 10 s ends at
    // 17.
    const double sourceEnd = model.duration - sourceStart + startTime;
    const double wanted = toEndTime <= shortestEnd ? shortestEnd : toEndTime;
    const double newEnd = sourceEnd < wanted ? sourceEnd : wanted;
    TrackClip trimmed = *this;
    trimmed.duration = newEnd - startTime;
    return trimmed;
}

// The id is kept, unlike in split, so the result still counts as the same clip.
TrackClip TrackClip::movedTo(double newStart) const {
    TrackClip moved = *this;
    moved.startTime = newStart;
    return moved;
}

std::vector<TrackClip> TrackClip::segments(std::optional<float> threshold, double minSilence,
                                           double minSegment) const {
    if (model.pyramids.empty()) return {*this};
    std::vector<TrackClip> clips;
    // The clip's own sourceStart and duration play no part here. When the file has a pyramid but
    // nothing in it passes the threshold and length limits, the result is an empty list.
    for (const auto& segment : soundingSegments(model, threshold, minSilence, minSegment))
        clips.emplace_back(kadro::Uuid::random(), name, startTime + segment.start, sourceURL, model, segment.start,
                           segment.end - segment.start);
    return clips;
}

TrackClip TrackClip::trimmedLeadingSilence(std::optional<float> threshold, double minSilence,
                                           double minSegment) const {
    const double windowEnd = sourceStart + duration;
    for (const auto& segment : soundingSegments(model, threshold, minSilence, minSegment)) {
        // Stretches that end before the clip's window, or merely touch its edge, are passed over;
        // the first that overlaps decides.
        if (!(segment.end > sourceStart && segment.start < windowEnd)) continue;
        // With a window from 2 to 8 and sound from 3 to 7 the lead is 1 s. Sound that began before
        // the window gives 0 and leaves the clip alone.
        const double lead = std::max(sourceStart, segment.start) - sourceStart;
        return lead > 0 ? trimmedStart(startTime + lead, silenceTrimMinimum) : *this;
    }
    return *this;
}

TrackClip TrackClip::trimmedTrailingSilence(std::optional<float> threshold, double minSilence,
                                            double minSegment) const {
    const double windowEnd = sourceStart + duration;
    const auto found = soundingSegments(model, threshold, minSilence, minSegment);
    // Walks backwards, since the last stretch overlapping the window marks where the sound ends.
    // For a window ending at 8 and sound ending at 7 the tail is 1 s.
    for (auto segment = found.rbegin(); segment != found.rend(); ++segment) {
        if (!(segment->start < windowEnd && segment->end > sourceStart)) continue;
        const double tail = windowEnd - std::min(windowEnd, segment->end);
        return tail > 0 ? trimmedEnd(startTime + duration - tail, silenceTrimMinimum) : *this;
    }
    return *this;
}

} // namespace norvi::editor

std::size_t std::hash<norvi::editor::TrackClip>::operator()(const norvi::editor::TrackClip& clip) const noexcept {
    std::size_t seed = kadro::hashValues(clip.id, clip.name, clip.startTime);
    kadro::hashCombine(seed, std::filesystem::hash_value(clip.sourceURL));
    kadro::hashCombine(seed, kadro::hashValues(clip.model, clip.sourceStart, clip.duration));
    return seed;
}
