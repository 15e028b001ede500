#pragma once
#include <cstdint>
#include <optional>

namespace norvi::editor {

// On a cold tile miss: a small coarse tile (at most 64 columns) that covers the visible columns.
class WaveformColdFallbackPolicy {
public:
    struct Configuration {
        bool isEnabled = false;
        // Enabled when "NORVIEDITOR_WAVEFORM_COLD_FALLBACK" is "1".
        static Configuration fromEnvironment();
        bool operator==(const Configuration&) const = default;
    };

    struct CoarseTile {
        double samplesPerPixel = 0;
        std::int64_t firstColumn = 0;
        std::int64_t columnCount = 0;
        std::int64_t factor = 1;
        bool operator==(const CoarseTile&) const = default;
    };

    static constexpr std::int64_t maximumColumns = 64;

    // Columns lower ..< upper at the current zoom; nothing for an empty range, a negative start or a
    // zoom not above 0.
    static std::optional<CoarseTile> coarseTile(std::int64_t lower, std::int64_t upper, double currentSamplesPerPixel);
};

} // namespace norvi::editor
