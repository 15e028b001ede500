#pragma once

#include "NorviEditorEngine/Models/Tempo/Tempo.h"
#include "NorviEditorEngine/Models/TimeCode/TimecodeFormat.h"

#include <optional>
#include <string>
#include <vector>

namespace norvi::editor {

// The three digit groups of a rolling time display and the separators between them: minutes, seconds
// and fraction ("1:05.25"), or with a musical tempo bars, beats and ticks ("3|2|120").
struct TimecodeCells {
    struct Configuration {
        TimecodeFormat format = TimecodeFormat::centiseconds;
        int minMinutesDigits = 1; // seconds mode only
        std::optional<Tempo> musicalTempo;
        bool operator==(const Configuration&) const = default;
    };
    struct Groups {
        std::vector<int> left;
        std::vector<int> middle;
        std::vector<int> right;
        bool operator==(const Groups&) const = default;
        std::size_t cellCount() const { return left.size() + middle.size() + right.size(); }
    };

    // Negative times read as zero; minutes are not capped.
    static Groups columns(double atSeconds, const Configuration& configuration);
    static std::string leftSeparator(const Configuration& configuration);
    static std::string rightSeparator(const Configuration& configuration);
    // The groups written out with their separators ("002:05.50").
    static std::string text(const Groups& groups, const Configuration& configuration);
};

} // namespace norvi::editor
