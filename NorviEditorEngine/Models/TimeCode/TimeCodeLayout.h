#pragma once
#include <cstdint>

namespace norvi::editor {

// A time split for display; minutes are not limited to 59.
struct TimeCodeLayout {
    std::int64_t minutes = 0;
    std::int64_t seconds = 0;  // 0 ... 59
    std::int64_t fraction = 0; // hundredths or thousandths by format
    bool operator==(const TimeCodeLayout&) const = default;
};

} // namespace norvi::editor
