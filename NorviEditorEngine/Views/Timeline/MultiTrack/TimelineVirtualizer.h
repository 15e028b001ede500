#pragma once

#include "NorviEditorEngine/Views/Timeline/MultiTrack/ClosedRange.h"

#include <QRectF>

#include <optional>

namespace norvi::editor {

// Decides which track rows and which stretch of the document are near the visible body: rows with an
// overscan of 5 (metal backend) or 3 (shape layers) and, for shape layers, held still while a vertical
// scroll is fast; columns one view width either side, kept while a quarter width of slack remains.
class TimelineVirtualizer {
public:
    enum class RowDecision { unchanged, changed, waitForQuiet };

    // `now` in seconds; `rowHeight` from the back grid.
    RowDecision updateRows(double rowHeight, const QRectF& visible, double now, bool metal);
    // True when a new column window was decided.
    bool updateColumns(const QRectF& visible);

    const std::optional<ClosedRange<int>>& rows() const noexcept { return rows_; }
    const std::optional<ClosedRange<double>>& columns() const noexcept { return columns_; }
    double scrollVelocityY() const noexcept { return scrollVelocityY_; }

private:
    void sampleSpeed(double y, double now);

    std::optional<ClosedRange<int>> rows_;
    std::optional<ClosedRange<double>> columns_;
    double lastScrollSampleY_ = 0;
    double lastScrollSampleTime_ = 0;
    double scrollVelocityY_ = 0;
};

} // namespace norvi::editor
