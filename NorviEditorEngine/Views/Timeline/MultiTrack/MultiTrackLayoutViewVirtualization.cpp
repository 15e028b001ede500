#include "NorviEditorEngine/Views/Timeline/MultiTrack/MultiTrackLayoutView.h"

#include "NorviEditorEngine/Views/Timeline/Grid/GridlineView.h"
#include "NorviEditorEngine/Views/Timeline/Panes/FocalScrollView.h"

#include <asio/post.hpp>

namespace norvi::editor {

void MultiTrackLayoutView::updateRowVirtualization() {
    const bool metal = backend_ == waveform_backend::Resolved::metal;
    switch (virtualizer_.updateRows(gridView_->rowHeight(), bodyScroll_->visibleRect(), now(), metal)) {
    case TimelineVirtualizer::RowDecision::unchanged:
        return;
    case TimelineVirtualizer::RowDecision::waitForQuiet:
        return scheduleIdleRowStamp();
    case TimelineVirtualizer::RowDecision::changed:
        break;
    }
    publishSoon(pendingRowPublish_, [this] {
        ++rowPublishes_;
        rowWindow_.setVisibleRows(virtualizer_.rows());
    });
    publishSoon(pendingGutterRowPublish_, [this] { gutterRowWindow_.setVisibleRows(virtualizer_.rows()); });
}

void MultiTrackLayoutView::scheduleIdleRowStamp() {
    if (idleStamp_.isActive()) return;
    idleStamp_.schedule(std::chrono::milliseconds(120), [this] { updateRowVirtualization(); });
}

void MultiTrackLayoutView::updateColumnVirtualization() {
    if (!virtualizer_.updateColumns(bodyScroll_->visibleRect())) return;
    publishSoon(pendingColumnPublish_, [this] { columnWindow_.setVisiblePoints(virtualizer_.columns()); });
}

// One publish per turn of the main executor, with the value decided last.
void MultiTrackLayoutView::publishSoon(bool& pending, std::function<void()> publish) {
    if (pending) return;
    pending = true;
    std::weak_ptr<MultiTrackLayoutView*> weak = self_;
    asio::post(runtime_.main, [weak, &pending, publish = std::move(publish)] {
        if (!weak.lock()) return;
        pending = false;
        publish();
    });
}

} // namespace norvi::editor
