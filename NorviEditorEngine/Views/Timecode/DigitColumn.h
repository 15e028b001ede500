#pragma once

#include <QColor>

#include <vector>

namespace norvi::editor {

// One cell of a rolling time display, like a wheel of a mechanical counter: the digit shown and the
// digits still rolling. A new digit rolls in from below while the old one leaves through the top,
// whichever way the digit went, along the roll spring (mass 1, stiffness 438, damping 36). Times are
// seconds of the display's clock.
class DigitColumn {
public:
    // A digit drawn in the cell, at `offset(now)` cell heights below its place (negative: above).
    struct Layer {
        int digit = 0;
        QColor color;
        double startedAt = 0;
        double from = 0; // offsets in cell heights
        double to = 0;
        bool rolls = false;
        double offset(double now) const;
        bool isSettled(double now) const;
    };

    // The roll spring's share of its way, `seconds` after it started (1 once settled).
    static double rollProgress(double seconds);
    static double rollDuration();

    explicit DigitColumn(QColor color = Qt::black);

    int value() const noexcept { return value_; } // -1 until the first digit
    // Shows `digit`; animated, it rolls in as described. True when the digit changed.
    bool set(int digit, bool animated, double now);
    // Lets every roll end where it is going.
    void settle();
    // Drops the layers that have rolled out by `now`.
    void prune(double now);
    bool isRolling(double now) const;
    void setColor(const QColor& color);

    const Layer& current() const noexcept { return layers_.back(); }
    const std::vector<Layer>& layers() const noexcept { return layers_; }

private:
    int value_ = -1;
    std::vector<Layer> layers_; // outgoing first, the current layer last
};

} // namespace norvi::editor
