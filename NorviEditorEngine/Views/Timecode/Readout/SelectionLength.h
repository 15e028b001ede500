#pragma once

#include "KadroShared/Core/Managers/ObservableObject.h"
#include "NorviEditorEngine/Models/Timeline/TimeRange.h"

#include <optional>

namespace norvi::editor {

// A selection length a host shows in the readout in place of the engine's own selection: a range it
// manages itself. Nothing in the engine writes it. Each assignment tells the observers first. Main
// thread only.
class SelectionLength final : public kadro::ObservableObject {
public:
    const std::optional<TimeRange>& range() const noexcept { return range_; }
    void setRange(std::optional<TimeRange> range) {
        objectWillChange();
        range_ = range;
    }

private:
    std::optional<TimeRange> range_;
};

} // namespace norvi::editor
