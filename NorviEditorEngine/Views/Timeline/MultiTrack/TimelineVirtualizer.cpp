#include "NorviEditorEngine/Views/Timeline/MultiTrack/TimelineVirtualizer.h"

#include <algorithm>
#include <cmath>

namespace norvi::editor {

void TimelineVirtualizer::sampleSpeed(double y, double now) {
    const double dt = now - lastScrollSampleTime_;
    if (dt > 0.001) {
        double v = std::abs(y - lastScrollSampleY_) / dt;
        if (dt <= 0.1) v = 0.4 * v + 0.6 * scrollVelocityY_;
        scrollVelocityY_ = v;
    }
    lastScrollSampleY_ = y;
    lastScrollSampleTime_ = now;
}

TimelineVirtualizer::RowDecision TimelineVirtualizer::updateRows(double rowHeight, const QRectF& visible,
                                                                 double now, bool metal) {
    if (rowHeight <= 0 || visible.height() < 1) return RowDecision::unchanged;
    sampleSpeed(visible.top(), now);
    const int overscan = metal ? 5 : 3;
    const int first = int(std::floor(visible.top() / rowHeight)) - overscan;
    const int last = int(std::ceil(visible.bottom() / rowHeight)) + overscan;
    const int lower = std::max(first, 0);
    const ClosedRange<int> window{lower, std::max(lower, last)};
    if (rows_ == window) return RowDecision::unchanged;
    if (!metal && scrollVelocityY_ > std::max(1.2 * visible.height(), 6 * rowHeight))
        return RowDecision::waitForQuiet;
    rows_ = window;
    return RowDecision::changed;
}

bool TimelineVirtualizer::updateColumns(const QRectF& visible) {
    const double w = visible.width();
    if (w < 1) return false;
    if (columns_ && visible.left() >= columns_->lower + 0.25 * w &&
        visible.right() <= columns_->upper - 0.25 * w)
        return false;
    const double lower = std::max(0.0, visible.left() - w);
    columns_ = ClosedRange<double>{lower, std::max(lower, visible.right() + w)};
    return true;
}

} // namespace norvi::editor
