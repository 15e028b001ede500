#pragma once
// The four fields of a real-time timecode label, with sample conversion; its text is TimecodeText's.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kadro {

struct TimecodeLabel {
    std::int64_t hours = 0;
    std::int64_t minutes = 0;
    std::int64_t seconds = 0;
    std::int64_t frames = 0;
    // Written with ";" before the frames; converted as drop-frame at rates that have it.
    bool dropFrame = false;

    // TimecodeText::read(text): "HH:MM:SS:FF" with ":" or ";" separators, minutes and seconds 0-59.
    static std::optional<TimecodeLabel> parsing(std::string_view text);
    // TimecodeText::written.
    std::string formatted() const;
    // Sample position, clamped to 0 ... `bound` (24 hours at `sampleRate` when none is given); a huge
    // field saturates at the bound.
    std::int64_t samples(std::int64_t sampleRate, double frameRate,
                         std::optional<std::int64_t> bound = std::nullopt) const;
    // The label of the frame holding `samples`; `sampleRate` not 0, `frameRate` above 0.
    static TimecodeLabel of(std::int64_t samples, std::int64_t sampleRate, double frameRate,
                            bool dropFrame = false);

    bool operator==(const TimecodeLabel&) const = default;
};

} // namespace kadro
