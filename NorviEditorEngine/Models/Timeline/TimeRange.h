#pragma once

namespace norvi::editor {

// A half-open span of timeline seconds, start never after end.
struct TimeRange {
    double start = 0;
    double end = 0;

    TimeRange() = default;
    // Either direction: the smaller time starts the range.
    TimeRange(double from, double to);

    double duration() const noexcept { return end - start; }
    bool isEmpty() const noexcept { return start >= end; }
    bool contains(double time) const noexcept { return start <= time && time < end; }
    // Each end clamped into lower ... upper separately.
    TimeRange clamped(double lower, double upper) const;

    bool operator==(const TimeRange&) const = default;
};

} // namespace norvi::editor
