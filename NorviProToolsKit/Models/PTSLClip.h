#pragma once
#include "KadroShared/Core/Coding/Coding.h"

#include <optional>
#include <string>

namespace norvi::protools {

// One clip of Pro Tools' clip list, its positions in seconds.
struct PTSLClip {
    std::string fileID;
    std::string name;
    std::optional<double> timelineStart;
    std::optional<double> sourceStart;
    std::optional<double> sourceEnd;

    bool operator==(const PTSLClip&) const = default;

    // sourceEnd - sourceStart when both are present and the end lies after the start.
    std::optional<double> duration() const;

    // A clip-list entry read at the session's sample rate (Hz); never fails, what does not read is absent.
    static PTSLClip fromEntry(const kadro::Json& entry, double sampleRate);
    // A {"position", "time_type"} point in samples as seconds; none for other units or a rate not above 0.
    static std::optional<double> seconds(const kadro::Json* point, double sampleRate);
};

} // namespace norvi::protools
