#pragma once

#include "KadroShared/Core/Managers/ObservableObject.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/ClosedRange.h"

#include <optional>

namespace norvi::editor {

// The stretch of document x (points) whose clips are built, published by the layout view; none until
// its first decision. A clip outside it is not built at all.
class ColumnVirtualizationWindow final : public kadro::ObservableObject {
public:
    const std::optional<ClosedRange<double>>& visiblePoints() const noexcept { return visiblePoints_; }
    void setVisiblePoints(std::optional<ClosedRange<double>> points) {
        objectWillChange();
        visiblePoints_ = points;
    }
    // Whether a clip spanning minX ... maxX overlaps the window (edges included).
    bool materializes(double minX, double maxX) const {
        return visiblePoints_ && visiblePoints_->upper >= minX && maxX >= visiblePoints_->lower;
    }

private:
    std::optional<ClosedRange<double>> visiblePoints_;
};

} // namespace norvi::editor
