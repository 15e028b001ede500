#pragma once
#include <QString>

namespace kadro {

// How far the user is along the panel's road: `total` bars, the first `current` of them filled.
struct StepBlocks {
    static constexpr int spacing = 6;
    static constexpr int barWidth = 26;
    static constexpr int barHeight = 6;
    static constexpr double cornerRadius = 3;

    int current = 0;
    int total = 0;

    int barCount() const { return total > 0 ? total : 0; }
    bool isFilled(int bar) const { return bar < current; }
    int width() const { return barCount() == 0 ? 0 : barCount() * barWidth + (barCount() - 1) * spacing; }
    // "Step 2 of 4"
    QString accessibleLabel() const;
};

} // namespace kadro
