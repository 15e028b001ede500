#include "NorviEditorEngine/Views/Timeline/MultiTrack/MultiTrackLayoutView.h"

#include "NorviEditorEngine/Views/Timeline/Grid/GridlineView.h"
#include "NorviEditorEngine/Views/Timeline/Panes/FocalScrollView.h"

namespace norvi::editor {

void MultiTrackLayoutView::updateRowVirtualization() {
    const bool metal = backend_ == waveform_backend::Resolved::metal;
    windows_.updateRows(gridView_->rowHeight(), bodyScroll_->visibleRect(), now(), metal);
}

void MultiTrackLayoutView::updateColumnVirtualization() {
    windows_.updateColumns(bodyScroll_->visibleRect());
}

} // namespace norvi::editor
