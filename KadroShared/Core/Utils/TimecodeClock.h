#pragma once
// Where frames of a timecode clock fall on the sample line: the one rounding rule every conversion
// between samples, seconds and frames follows.
//
// - Frame k of a clock running `frameRate` real frames a second starts at the sample nearest to
//   k × sampleRate / frameRate (halves away from zero).
// - A sample position lies in the frame holding it: the last frame that starts at or before it. That
//   frame names the position wherever a label tells where something is (readouts, session labels).
// - A position to be put on the frame grid (a marker or a clip landing at a label) snaps to the nearest
//   frame, halves away from zero.
// - A position or length a truncating conversion gave (an AAF's lengths and offsets) may lie one sample
//   before its frame's start, so it is read one sample later.
// - Seconds become frames at the nearest whole frame.
// - A label names its frame by fields: counted at the nominal rate (the rate's nearest integer, at
//   least 1) through TimecodeCount, drop-frame when the label says so and the nominal rate is a
//   multiple of 30. A frame-count label (a session's or an AAF's timecode: at 23.976 and 29.97 a label
//   second is 1.001 real seconds) names frame k of that count, which starts at firstSample(k) counted
//   from 00:00:00:00; a position counted from a labelled point lies in the frame holding it counted from
//   that point's frame. A real-time label (hours, minutes and seconds elapsed, the frame within that
//   second) starts at its exact second plus the start of its frame counted from that second.
// - Where the host places material at a frame (a clip spotted or imported at its timecode) is the
//   first sample at or after the frame's exact start: its exact time rounded up (frame 2 at 29.97 and
//   48 kHz starts 3203.2 samples in: its label starts at 3203, material lands at 3204).
// A FrameRate gives its exact rate and, to labels, its drop-frame numbering.
#include "KadroShared/Core/Utils/FrameRate.h"
#include "KadroShared/Core/Utils/RateMath.h"
#include "KadroShared/Core/Utils/TimecodeLabel.h"

#include <cstdint>
#include <optional>

namespace kadro {

struct TimecodeClock {
    TimecodeClock() = delete;

    // Integer nearest to x, halves away from zero; NaN gives 0, values beyond 64 bits saturate.
    static std::int64_t nearest(double x);
    // The nominal frames per label second of a rate: its nearest integer, at least 1.
    static std::int64_t numbering(double frameRate);
    // Frame numbers a label at the rate skips each minute: none unless `dropFrame`.
    static std::int64_t dropped(double frameRate, bool dropFrame);

    // The first sample of frame `frame`; `frameRate` above 0.
    static std::int64_t firstSample(std::int64_t frame, std::int64_t sampleRate, double frameRate);
    static std::int64_t firstSample(std::int64_t frame, std::int64_t sampleRate, const FrameRate& rate);
    // The sample the host places frame `frame` at, exact in 128 bits; `sampleRate` above 0.
    static std::int64_t placedSample(std::int64_t frame, std::int64_t sampleRate, const FrameRate& rate);
    // The frame holding `sample` (0 for a sample before frame 0), at most `top` when given;
    // `sampleRate` and `frameRate` above 0.
    static std::int64_t frameHolding(std::int64_t sample, std::int64_t sampleRate, double frameRate,
                                     std::optional<std::int64_t> top = std::nullopt);
    // The nearest frame to `sample`, for a position put on the frame grid; `sampleRate` above 0.
    static std::int64_t frameNearestTo(std::int64_t sample, std::int64_t sampleRate, double frameRate);
    // The frame holding the sample after `sample`, for positions a truncating conversion gave.
    static std::int64_t frameHoldingTruncated(std::int64_t sample, std::int64_t sampleRate, double frameRate);
    // The nearest whole frame of a count of seconds.
    static std::int64_t frameNearest(double seconds, double frameRate);
    // The time in seconds where frame `frame` starts; `frameRate` above 0.
    static double frameSeconds(std::int64_t frame, double frameRate);

    // The frame a label names in frame-count form; none beyond 64 bits.
    static std::optional<std::int64_t> countedFrame(const TimecodeLabel& label, double frameRate);
    // The same on a rate's clock: drop-frame when the rate is, whichever separator the label was written
    // with.
    static std::optional<std::int64_t> countedFrame(TimecodeLabel label, const FrameRate& rate);
    // The first sample of the frame `label` names in frame-count form, counted from the first sample of
    // `from`'s frame; none beyond 64 bits. `sampleRate` and `frameRate` above 0.
    static std::optional<std::int64_t> countedSamples(const TimecodeLabel& label, std::int64_t sampleRate,
                                                      double frameRate, const TimecodeLabel& from = {});
    // The frame-count label of the frame holding `sample`, counted from the point labelled `from`, drop-frame
    // when `from` is (a frame before 00:00:00:00 reads 00:00:00:00); none beyond 64 bits. `sampleRate`
    // and `frameRate` above 0.
    static std::optional<TimecodeLabel> countedLabel(std::int64_t sample, std::int64_t sampleRate,
                                                     double frameRate, const TimecodeLabel& from = {});
    // The nearest frame to `sample` at a rate, for a position put on the frame grid; `sampleRate` above 0.
    static std::int64_t frameNearestTo(std::int64_t sample, std::int64_t sampleRate, const FrameRate& rate);
    // A position in frames and their fractions (a session text's hundredths of a frame) as the nearest
    // sample: a pulled-down frame lasts 1.001 / nominal seconds.
    static std::int64_t samplesOfFrames(double frames, std::int64_t sampleRate, const FrameRate& rate);
    // A count of frames on one clock as the nearest whole count of frames of another at the same real time.
    static std::int64_t framesOnClock(std::int64_t frames, const FrameRate& from, const FrameRate& to);
    // The frame holding a time in seconds (floor, corrected at frame boundaries); `frameRate` above 0.
    static std::int64_t frameHoldingSeconds(double seconds, double frameRate);

    // A position written in a label's fields (its hours, minutes and seconds as whole seconds of samples,
    // its frames as the part of a second they fill at the nominal rate) as the sample the host places that
    // point at on `rate`'s clock, drop-frame when the rate is: the label's frames, and any part of one,
    // at the exact rate, rounded up. None beyond 64 bits; `sampleRate` above 0.
    static std::optional<std::int64_t> placedSampleOfFields(std::int64_t fields, std::int64_t sampleRate,
                                                            const FrameRate& rate);

    // The first sample of a label's frame in real-time form, counted in 128 bits so a huge field can
    // be bounded by the caller; `frameRate` above 0 and finite.
    static rate_math::Wide realTimeSamples(const TimecodeLabel& label, std::int64_t sampleRate,
                                           double frameRate);
    // The real-time label of the frame holding `sample` (drop-frame labels count frames from zero);
    // the default label outside the limits above.
    static TimecodeLabel realTimeLabel(std::int64_t sample, std::int64_t sampleRate, double frameRate,
                                       bool dropFrame);
};

} // namespace kadro
