#pragma once

#include "KadroShared/Core/Coding/Uuid.h"

namespace norvi::editor {

// A clip card dragged toward another lane; lanes by `Track.index`, the target clamped to the lanes.
struct ClipDrag {
    kadro::Uuid clipID;
    int sourceLane = 0;
    int targetLane = 0;
    bool operator==(const ClipDrag&) const = default;
};

// What a drag on a clip card's body does.
struct ClipBodyDrag {
    enum class Mode { move, select };
};

// A track header dragged to another row; rows clamped to the existing ones.
struct ReorderDrag {
    int source = 0;
    int target = 0;
    bool operator==(const ReorderDrag&) const = default;
};

} // namespace norvi::editor
