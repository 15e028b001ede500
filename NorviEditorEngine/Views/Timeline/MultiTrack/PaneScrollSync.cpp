/*
 * Passes a scroll of one pane on to the others and refreshes what depends on the position. The
 * body is the hub: its handler moves the ruler and the track list and updates grids, waveforms,
 * playhead and virtualization, while the other two handlers move the body along their own axis.
 * All three share one flag, set for the length of a handler, so scrolls they cause are not handled
 * again.
 */
#include "NorviEditorEngine/Views/Timeline/MultiTrack/PaneScrollSync.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/MultiTrackLayoutView.h"

#include "NorviEditorEngine/Views/Timeline/Grid/GridlineView.h"
#include "NorviEditorEngine/Views/Timeline/Panes/FocalScrollView.h"
#include "NorviEditorEngine/Views/Timeline/Panes/PaneContentHost.h"
#include "NorviEditorEngine/Views/Timeline/Panes/SyncedPaneScrollView.h"
#include "NorviEditorEngine/Views/Timeline/Ruler/TimeRulerView.h"
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformMetalOverlayView.h"

#include <utility>

namespace norvi::editor {

void PaneScrollSync::bodyScrolled() {
    if (isSyncing_) return;
    isSyncing_ = true;
    const QPointF o = view_.bodyScroll_->origin();
    // Scrolls only on a real difference and keeps the ruler's own vertical origin.
    if (view_.rulerScroll_->origin().x() != o.x())
        view_.rulerScroll_->scrollTo(QPointF(o.x(), view_.rulerScroll_->origin().y()));
    // Read after the ruler has moved, so it gets the new rectangle.
    view_.ruler_->setVisibleRect(view_.rulerScroll_->visibleRect());
    if (view_.gutterScroll_->origin().y() != o.y())
        view_.gutterScroll_->scrollTo(QPointF(view_.gutterScroll_->origin().x(), o.y()));
    view_.gutterHost_->refresh();
    view_.trailingGutterHost_->refresh();
    view_.lanesHost_->refresh();
    view_.repositionPlayheadForScroll();
    view_.gridView_->setContentOffsetX(o.x());
    view_.gridView_->setContentOffsetY(o.y());
    view_.frontGridView_->setContentOffsetX(o.x());
    view_.waveformOverlay_->setContentOffsetX(o.x());
    view_.waveformOverlay_->setContentOffsetY(o.y());
    view_.placeTint();
    view_.updateRowVirtualization();
    view_.updateColumnVirtualization();
    view_.layout_.refreshTrailingLanes();
    // A scroll the view did not make itself (its own are flagged or animated) stops following.
    if (view_.isPlaying_ && view_.isFollowing && !view_.isAutoScrolling_ && !view_.bodyScroll_->isAnimating())
        view_.setFollowing(false);
    isSyncing_ = false;
}

void PaneScrollSync::rulerScrolled() {
    if (isSyncing_) return;
    isSyncing_ = true;
    view_.ruler_->setVisibleRect(view_.rulerScroll_->visibleRect());
    // Passes on the horizontal position alone; the body keeps its rows where they are.
    if (view_.bodyScroll_->origin().x() != view_.rulerScroll_->origin().x())
        view_.bodyScroll_->scrollTo(
            QPointF(view_.rulerScroll_->origin().x(), view_.bodyScroll_->origin().y()));
    isSyncing_ = false;
}

void PaneScrollSync::gutterScrolled() {
    if (isSyncing_) return;
    isSyncing_ = true;
    view_.gutterHost_->refresh();
    view_.trailingGutterHost_->refresh();
    if (view_.bodyScroll_->origin().y() != view_.gutterScroll_->origin().y())
        view_.bodyScroll_->scrollTo(
            QPointF(view_.bodyScroll_->origin().x(), view_.gutterScroll_->origin().y()));
    // bodyScrolled returns at the guard while this handler runs, so the rows are updated here.
    view_.updateRowVirtualization();
    isSyncing_ = false;
}

void PaneScrollSync::scrollBody(QPointF to) {
    // bodyScrolled reads this flag to tell the view's own scrolls from others. Putting back the
    // earlier value instead of false keeps it set for an enclosing scroll.
    const bool was = std::exchange(view_.isAutoScrolling_, true);
    view_.bodyScroll_->scrollTo(to);
    view_.isAutoScrolling_ = was;
}

} // namespace norvi::editor
