#pragma once
#include <array>
#include <optional>
#include <string>

namespace norvi::editor {

// The menu of seconds-grid steps, identified by their length in seconds.
class SecondsGrid {
public:
    enum Case { off, tenth, quarter, half, one, two, five, ten, thirty };

    constexpr SecondsGrid(Case value) : case_(value) {}

    static const std::array<SecondsGrid, 9> allCases;
    static constexpr Case defaultGrid = one;

    // The case of exactly that length, nothing otherwise.
    static std::optional<SecondsGrid> fromRawValue(double seconds);
    // The case of exactly that length, `one` otherwise.
    static SecondsGrid grid(double from);
    // "Off" for 0 or less, else the length as "%g s".
    static std::string label(double forSeconds);

    Case value() const noexcept { return case_; }
    double seconds() const noexcept;
    double rawValue() const noexcept { return seconds(); }
    double id() const noexcept { return seconds(); }
    std::string label() const { return label(seconds()); }

    bool operator==(const SecondsGrid&) const = default;

private:
    Case case_;
};

} // namespace norvi::editor
