#pragma once
#include <array>
#include <cstddef>
#include <functional>
#include <string>

namespace norvi::editor {

// A cell of the musical grid: a note value (`note(4)` is a quarter) or an exact number of ticks at
// 480 per quarter (which also gives triplets).
class GridDivision {
public:
    enum class Kind { note, ticks };

    static GridDivision note(int value) { return {Kind::note, value}; }
    static GridDivision ticks(int count) { return {Kind::ticks, count}; }

    static const std::array<GridDivision, 7> noteValues; // 1/1 ... 1/64
    static const std::array<GridDivision, 7> tickValues; // 240t, 160t, 120t, 80t, 60t, 40t, 30t

    Kind kind() const noexcept { return kind_; }
    int payload() const noexcept { return payload_; }

    std::string label() const; // "1/16", "240t"
    // The cell in ticks at `perQuarter` ticks per quarter note; never below 1 for a positive `perQuarter`.
    int cellTicks(int perQuarter) const noexcept;
    double quarters(int perQuarter) const noexcept { return double(cellTicks(perQuarter)) / perQuarter; }

    bool operator==(const GridDivision&) const = default;

private:
    GridDivision(Kind kind, int payload) : kind_(kind), payload_(payload) {}

    Kind kind_;
    int payload_;
};

} // namespace norvi::editor

template <> struct std::hash<norvi::editor::GridDivision> {
    std::size_t operator()(const norvi::editor::GridDivision& d) const noexcept {
        return std::hash<int>()(d.payload()) * 2 + std::size_t(d.kind());
    }
};
