#pragma once

namespace norvi::editor {

// lower ... upper, both included.
template <class T> struct ClosedRange {
    T lower{};
    T upper{};
    bool contains(T value) const { return lower <= value && value <= upper; }
    bool operator==(const ClosedRange&) const = default;
};

} // namespace norvi::editor
