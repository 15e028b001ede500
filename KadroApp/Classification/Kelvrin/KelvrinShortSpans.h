#pragma once
// Reads the short spans of one audio file through one open reader, so that they can share windows
// (KelvrinSharedWindows): each span's 32 kHz mono samples and the summary its own window reader would
// give (KelvrinAudioWindows::Summary, the quiet test made on the span looped over a whole window).
// Blocking; for a worker thread.
#include "KadroApp/Classification/Kelvrin/KelvrinAudioWindows.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace kadro {

class KelvrinShortSpans {
public:
    KelvrinShortSpans() = delete;

    struct Span {
        std::optional<std::int64_t> start, end;
    };
    // Which spans share windows, by their count of converted samples: at most `longest`, and a whole
    // number of `step` or at least `anyFrom`.
    struct Rule {
        std::size_t longest = 0;
        std::size_t step = 0;
        std::size_t anyFrom = 0;
        bool shares(std::size_t samples) const;
    };
    struct Read {
        bool shared = false;                // false: empty, not shared by the rule, or unreadable
        KelvrinAudioWindows::Summary summary; // when shared
        std::vector<float> samples;         // when shared and not quiet
    };

    // The spans from `first` on, in order, until `budget` converted samples are held or all are read;
    // a span is read only when `rule` may share it. Throws KelvrinError::unreadableAudio when the file
    // does not open.
    static std::vector<Read> read(const std::filesystem::path& file, const std::vector<Span>& spans,
                                  std::size_t first, const Rule& rule, std::size_t budget);

    // Whether samples looped over a window of `length` have a root mean square below the quiet line.
    static bool quietWhenLooped(const std::vector<float>& samples, std::size_t length);
};

} // namespace kadro
