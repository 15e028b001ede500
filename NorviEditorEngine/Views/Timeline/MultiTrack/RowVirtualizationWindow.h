#pragma once

#include "KadroShared/Core/Managers/ObservableObject.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/ClosedRange.h"

#include <optional>

namespace norvi::editor {

// The track rows to build, published by the layout view; none until its first decision. A row
// outside it is a placeholder of the row's height.
class RowVirtualizationWindow final : public kadro::ObservableObject {
public:
    const std::optional<ClosedRange<int>>& visibleRows() const noexcept { return visibleRows_; }
    void setVisibleRows(std::optional<ClosedRange<int>> rows) {
        objectWillChange();
        visibleRows_ = rows;
    }
    // Whether row `index` is built.
    bool materializes(int index) const { return visibleRows_ && visibleRows_->contains(index); }

private:
    std::optional<ClosedRange<int>> visibleRows_;
};

} // namespace norvi::editor
