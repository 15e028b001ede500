#pragma once

#include <cstdint>

namespace norvi::editor {

// The timeline bridge's re-hosts gathered over a second or more, then written as one line to the
// "rehost-perf" log channel: how many, of which contents, their mean and longest time.
class RehostStatistics {
public:
    // One re-host that took `elapsed` seconds, seen at `now` (seconds).
    void record(double now, double elapsed, bool lanes, bool gutter);

private:
    double windowStart_ = 0;
    std::int64_t count_ = 0, lanesCount_ = 0, gutterCount_ = 0;
    double total_ = 0, max_ = 0;
};

} // namespace norvi::editor
