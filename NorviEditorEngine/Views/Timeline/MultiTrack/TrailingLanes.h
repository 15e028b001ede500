#pragma once

#include <cstddef>
#include <functional>

class QWidget;

namespace norvi::editor {

// Extra rows below the last track, in both panes: `count` rows of the row height. The bridge hosts
// new views only when `signature` changes; the two makers build the track-list and lanes parts.
struct TrailingLanes {
    int count = 0;
    std::size_t signature = 0;
    std::function<QWidget*()> gutter;
    std::function<QWidget*()> body;
};

} // namespace norvi::editor
