#pragma once
// Timecode labels to and from frame counts and sample positions; the text is read by TimecodeText.
//
// Two forms of label are in use:
// - frame-count form: the label counts frames at a whole nominal rate `fps`
//   (frames(of:), label(ofFrames:), label(ofSample:...));
// - real-time form: hours, minutes and seconds are elapsed time and the frame is an index within that
//   real second (samples(ofV1Label:...) and TimecodeLabel).
// A label whose last separator is ";" is drop-frame; at nominal rates that are multiples of 30 it is
// counted as drop-frame, elsewhere ";" reads like ":". Frame counts and fields go through TimecodeCount,
// samples and frames meet as TimecodeClock rounds them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kadro {

struct TimecodeLabel;

class Timecode {
public:
    // Frame count of a label at `fps`, or none when the text is not a valid label at that rate.
    static std::optional<std::int64_t> frames(std::string_view of, std::int64_t fps);
    // The same of a label's fields, its `dropFrame` standing for a ";" before the frames.
    static std::optional<std::int64_t> frames(const TimecodeLabel& of, std::int64_t fps);
    // "HH:MM:SS:FF" (";" before the frames when `dropFrame`) for a frame count; `fps` of at least 1.
    static std::string label(std::int64_t ofFrames, std::int64_t fps, bool dropFrame = false);
    // Tolerant real-time reading: unusable labels give 0.
    static std::int64_t samples(std::string_view ofV1Label, double frameRate, std::int64_t sampleRate);
    // The label `ofSample` is put at, counted from the point labelled `start`: the nearest frame, in
    // frame-count form.
    static std::optional<std::string> label(std::int64_t ofSample, std::int64_t sampleRate, double frameRate,
                                            std::string_view start);

    // TimecodeText::saysDropFrame.
    static bool saysDropFrame(std::string_view label);
    // Integer nearest to x, halves away from zero (TimecodeClock::nearest).
    static std::int64_t nearest(double x);
};

} // namespace kadro
