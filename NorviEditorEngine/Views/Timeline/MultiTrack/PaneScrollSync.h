#pragma once

#include <QPointF>

namespace norvi::editor {

class MultiTrackLayoutView;

// Keeps the timeline's panes scrolled together: the ruler follows the body horizontally, the track
// list vertically, and each back. One guard keeps a handler's own scrolls from re-entering any handler.
class PaneScrollSync {
public:
    explicit PaneScrollSync(MultiTrackLayoutView& view) : view_(view) {}

    void bodyScrolled();
    void rulerScrolled();
    void gutterScrolled();
    // A scroll the view makes itself: following stays on.
    void scrollBody(QPointF to);

private:
    MultiTrackLayoutView& view_;
    bool isSyncing_ = false;
};

} // namespace norvi::editor
