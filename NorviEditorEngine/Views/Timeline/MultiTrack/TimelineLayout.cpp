#include "NorviEditorEngine/Views/Timeline/MultiTrack/TimelineLayout.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/MultiTrackLayoutView.h"

#include "NorviEditorEngine/Views/Playhead/PlayheadView.h"
#include "NorviEditorEngine/Views/Timeline/Grid/GridlineView.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/RetainedBodyLayer.h"
#include "NorviEditorEngine/Views/Timeline/Panes/FocalScrollView.h"
#include "NorviEditorEngine/Views/Timeline/Panes/PaneContentHost.h"
#include "NorviEditorEngine/Views/Timeline/Panes/SyncedPaneScrollView.h"
#include "NorviEditorEngine/Views/Timeline/Ruler/TimeRulerView.h"
#include "NorviEditorEngine/Views/Track/TrackListHeader.h"
#include "NorviEditorEngine/Views/Waveform/Metal/WaveformMetalOverlayView.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>

namespace norvi::editor {

void TimelineLayout::setNeedsLayout() {
    if (needsLayout_) return;
    needsLayout_ = true;
    QCoreApplication::postEvent(&view_, new QEvent(QEvent::LayoutRequest));
}

void TimelineLayout::layoutIfNeeded() {
    if (!needsLayout_ && view_.size() == laidOutSize_) return;
    needsLayout_ = false;
    laidOutSize_ = view_.size();
    pass();
}

void TimelineLayout::layoutNow() {
    needsLayout_ = true;
    layoutIfNeeded();
}

void TimelineLayout::pass() {
    const double W = view_.width(), H = view_.height(), gw = view_.gutterWidth_, rh = view_.rulerHeight_;
    const int bodyW = int(std::max(0.0, W - gw)), bodyH = int(std::max(0.0, H - rh));
    view_.corner_->setGeometry(0, 0, int(gw), int(rh));
    if (view_.cornerHeader_) view_.cornerHeader_->setGeometry(view_.corner_->rect());
    view_.rulerScroll_->setGeometry(int(gw), 0, bodyW, int(rh));
    view_.gutterScroll_->setGeometry(0, int(rh), int(gw), bodyH);
    view_.bodyScroll_->setGeometry(int(gw), int(rh), bodyW, bodyH);
    view_.playheadClip_->setGeometry(int(gw), 0, bodyW, int(H));
    sizeBody(view_.contentWidth_, view_.lanesHeight_);
    refreshGrid();
    view_.gutterScroll_->setDocumentSize(
        QSizeF(gw, std::max(0.0, view_.lanesHeight_ + view_.trailingHeight_)));
    view_.gutterHost_->setFrame(QRectF(0, 0, gw, std::max(0.0, view_.lanesHeight_)));
    view_.trailingGutterHost_->setFrame(
        QRectF(0, view_.lanesHeight_, gw, std::max(0.0, view_.trailingHeight_)));
    view_.positionSelection();
    view_.updateRowVirtualization();
    view_.updateColumnVirtualization();
    if (!view_.isPlaying_) view_.refreshPlayhead();
}

void TimelineLayout::sizeBody(double contentWidth, double lanesHeight) {
    view_.bodyScroll_->setDocumentSize(
        QSizeF(std::max(0.0, contentWidth), std::max(0.0, lanesHeight + view_.trailingHeight_)));
    view_.lanesHost_->setFrame(
        QRectF(0, 0, view_.bodyScroll_->documentSize().width(), std::max(0.0, lanesHeight)));
    view_.lanesHost_->refresh();
    const double rulerWidth = std::max(view_.bodyScroll_->documentSize().width(),
                                       std::max(0.0, view_.width() - view_.gutterWidth_));
    view_.rulerScroll_->setDocumentSize(QSizeF(rulerWidth, view_.rulerHeight_));
    view_.ruler_->setGeometry(view_.rulerScroll_->rect());
    view_.ruler_->setVisibleRect(view_.rulerScroll_->visibleRect());
}

void TimelineLayout::refreshGrid() {
    const QRectF visible = view_.bodyScroll_->visibleRect();
    for (GridlineView* grid : {view_.gridView_, view_.frontGridView_}) {
        grid->setGeometry(view_.bodyScroll_->geometry());
        grid->setContentOffsetX(visible.x());
        grid->setPointsPerSecond(view_.pointsPerSecond);
    }
    view_.gridView_->setContentOffsetY(visible.y());
    refreshTrailingLanes();
    view_.waveformOverlay_->setGeometry(view_.bodyScroll_->geometry());
    view_.retainedBody_->setGeometry(view_.bodyScroll_->geometry());
    view_.waveformOverlay_->setPointsPerSecond(view_.pointsPerSecond);
    view_.waveformOverlay_->setContentOffsetX(visible.x());
    view_.waveformOverlay_->setContentOffsetY(visible.y());
}

void TimelineLayout::refreshTrailingLanes() {
    const bool shown = view_.trailingHeight_ > 0;
    view_.trailingGutterHost_->setVisible(shown);
    if (!shown) return view_.trailingBodyHost_->hide();
    const QRectF visible = view_.bodyScroll_->visibleRect();
    view_.trailingBodyHost_->setFrame(
        QRectF(visible.x(), view_.lanesHeight_, std::max(0.0, visible.width()), view_.trailingHeight_));
    view_.trailingBodyHost_->refresh();
    view_.trailingGutterHost_->refresh();
}

} // namespace norvi::editor
