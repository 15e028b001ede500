#pragma once

#include <QSize>

namespace norvi::editor {

class MultiTrackLayoutView;

// The timeline's layout: the corner, ruler, track list and body panes placed in the view, the
// documents sized to the content, the grids and overlays over the body. A pass runs once per turn
// after a change marks it, and whenever the view's size changed.
class TimelineLayout {
public:
    explicit TimelineLayout(MultiTrackLayoutView& view) : view_(view) {}

    // Marks the view for a pass in the next turn.
    void setNeedsLayout();
    void layoutIfNeeded();
    // Lays the view out at once (a resize).
    void layoutNow();
    // Sizes the body's and the ruler's documents to the content.
    void sizeBody(double contentWidth, double lanesHeight);
    // Places the grids and overlays over the body at its scroll origin and zoom.
    void refreshGrid();
    void refreshTrailingLanes();

private:
    void pass();

    MultiTrackLayoutView& view_;
    bool needsLayout_ = false;
    QSize laidOutSize_; // a hidden widget gets no resize events
};

} // namespace norvi::editor
