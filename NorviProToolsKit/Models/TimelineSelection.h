#pragma once
#include <string>

namespace norvi::protools {

// A timeline selection's two ends, as Pro Tools wrote them.
struct TimelineSelection {
    std::string start;
    std::string stop;

    bool operator==(const TimelineSelection&) const = default;
};

} // namespace norvi::protools
