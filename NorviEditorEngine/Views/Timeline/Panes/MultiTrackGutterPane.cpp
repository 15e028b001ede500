/*
 * Keeps a header widget for each track whose row is materialised or whose header is being dragged.
 * Hosting a content stores it and materialises; a notice from the row window asks for the same
 * step later, while a notice from the pane host only places the existing headers again. Placement
 * goes through the springs, which call back with the tracks still moving. Reorder drags return
 * through callbacks in each header's inputs and refresh those inputs when the drop target changes.
 */
#include "NorviEditorEngine/Views/Timeline/Panes/MultiTrackGutterPane.h"

#include "NorviEditorEngine/Views/Components/MaterializeFade.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/RowVirtualizationWindow.h"
#include "NorviEditorEngine/Views/Timeline/Panes/MultiTrackLanesPane.h"
#include "NorviEditorEngine/Views/Timeline/Panes/PaneContentHost.h"
#include "NorviEditorEngine/Views/Track/TrackHeaderView.h"

#include <unordered_set>

namespace norvi::editor {

MultiTrackGutterPane::MultiTrackGutterPane(PaneContentHost& host)
    : QWidget(&host), paneHost_(host),
      slides_(host.pane().motionExecutor(), host.pane().motionClock(), EditorSpring::reorder(),
              [this](const auto& ids) { moveHeaders(ids); }),
      rowFades_(host.pane().motionExecutor(), host.pane().motionClock(), MultiTrackLanesPane::rowFadeSeconds),
      self_(std::make_shared<MultiTrackGutterPane*>(this)) {
    setAttribute(Qt::WA_NoSystemBackground);
    // Header geometry follows the host's frame and visible rect, so its notices need placing only.
    // Registered in the body because `guarded` reads self_, which must already be built.
    paneHost_.observe(guarded([](MultiTrackGutterPane& pane) { pane.placeHeaders(); }));
}

MultiTrackGutterPane::~MultiTrackGutterPane() = default;

// A content of another order slides the headers from where they are drawn to their new rows; headers
// of tracks it takes away fade out where they are, as their lanes do.
void MultiTrackGutterPane::host(MultiTrackGutterContent content) {
    // The first hosting has no earlier rows to slide from. This comparison and the one below need
    // the old content, so both come before content_ is replaced.
    slidesAll_ = hostings_ > 0 && content.orderVersion != content_.orderVersion;
    if (hostings_ > 0) {
        std::unordered_set<kadro::Uuid> after;
        for (const Track& track : content.tracks)
            after.insert(track.id);
        for (const Track& track : content_.tracks)
            if (!after.contains(track.id)) leavingTracks_.insert(track.id);
    }
    content_ = std::move(content);
    ++hostings_;
    // The token belongs to the window that issued it, so the old window is released before
    // observedRows_ and rowToken_ take the new one.
    if (observedRows_ != content_.rowWindow) {
        if (observedRows_) observedRows_->stopObserving(rowToken_);
        observedRows_ = content_.rowWindow;
        if (observedRows_)
            rowToken_ = observedRows_->observe(guarded([](auto& pane) { pane.materializeSoon_.request(); }));
    }
    // slidesAll_ and leavingTracks_ describe this one change. Clearing them afterwards keeps a
    // later pass, caused by scrolling, from sliding every header or fading one that merely left
    // the row window.
    materialize();
    slidesAll_ = false;
    leavingTracks_.clear();
}

TrackHeaderView* MultiTrackGutterPane::headerView(const kadro::Uuid& trackID) const {
    const auto found = headers_.find(trackID);
    return found == headers_.end() ? nullptr : found->second;
}

const Track* MultiTrackGutterPane::track(const kadro::Uuid& id) const {
    for (const Track& track : content_.tracks)
        if (track.id == id) return &track;
    return nullptr;
}

// Headers exist for the rows the window names (and a header being dragged); others are dropped.
void MultiTrackGutterPane::materialize() {
    std::unordered_set<kadro::Uuid> wanted;
    const bool fades = content_.waveformBackend == waveform_backend::Resolved::shapeLayers;
    for (const Track& track : content_.tracks) {
        TrackHeaderView* existing = headerView(track.id);
        // A dragged header stays even when its row leaves the window, since deleting the widget
        // would cut the drag short.
        const bool busy = existing && existing->header().isDragging();
        const bool built = !content_.engine.expired() && content_.rowWindow &&
                           content_.rowWindow->materializes(int(track.index));
        if (!busy && !built) continue;
        wanted.insert(track.id);
        if (!existing) {
            existing = new TrackHeaderView(this);
            // Looks the track up again on each call, because content_ may have been replaced since
            // the header was made; a track no longer listed is skipped.
            existing->onOffsetChanged = [this, existing] {
                if (const Track* at = this->track(existing->header().in.track.id)) place(*existing, *at);
            };
            headers_.emplace(track.id, existing);
            MaterializeFade::apply(*existing, fades);
        }
        existing->setInputs(inputsFor(track));
        place(*existing, track);
        existing->show();
    }
    for (auto it = headers_.begin(); it != headers_.end();) {
        if (wanted.contains(it->first)) {
            ++it;
            continue;
        }
        // Comes before the erase, which would destroy the key passed here. Without it, a header
        // built later for the same track would meet stale spring and held state.
        forgetHeader(it->first);
        // A removed track's header goes to the fade; one that only left the window is deleted at
        // once. Either way headers_ lets go of the pointer.
        if (leavingTracks_.contains(it->first))
            rowFades_.fadeOut(it->second);
        else
            delete it->second;
        it = headers_.erase(it);
    }
}

TrackHeader::Inputs MultiTrackGutterPane::inputsFor(const Track& track) const {
    TrackHeader::Inputs in;
    in.engine = content_.engine;
    in.track = track;
    in.isSelected = content_.selectedTrackIDs.contains(track.id);
    in.isMuted = content_.mutedTrackIDs.contains(track.id);
    in.isSoloed = content_.soloedTrackIDs.contains(track.id);
    in.faderDB = content_.faderDBOf(track);
    in.trackCategories = content_.trackCategories;
    in.trackMenuActions = content_.trackMenuActions;
    in.rowHeight = content_.cardHeight;
    // The source row is not marked as a target, so a header dragged back over its own row shows
    // none.
    in.isDropTarget =
        reorderDrag_ && reorderDrag_->target != reorderDrag_->source && reorderDrag_->target == track.index;
    in.channelCount = MultiTrackGutterContent::channelCount(track);
    in.reportsControlFrames = track.index == 0;
    auto* self = const_cast<MultiTrackGutterPane*>(this);
    // The row index is captured by value, so it is the row at the time these inputs were made;
    // every later setInputs brings a fresh one.
    in.onReorderChanged = [self, index = int(track.index)](double ty) {
        self->reorderDragChanged(index, ty);
    };
    in.onReorderEnded = [self] { self->reorderDragEnded(); };
    return in;
}

void MultiTrackGutterPane::placeHeaders() {
    for (const auto& [id, view] : headers_)
        if (const Track* at = track(id)) place(*view, *at);
}

// In its row, moved down by its drag or on its way from where it was drawn; a header out of its row
// draws over its neighbours.
void MultiTrackGutterPane::place(TrackHeaderView& view, const Track& track) {
    const kadro::Uuid& id = track.id;
    const bool held = view.header().isDragging();
    // held_ remembers the previous placement, so erase returns 1 just once, on the first placement
    // after letting go. That placement springs back; later ones do not start a new slide.
    const bool released = !held && held_.erase(id) > 0;
    if (held) {
        held_.insert(id);
        // Dropping the spring state lets the header follow the pointer directly while it is held.
        slides_.forget(id);
    }
    // Row 2 at 96 points rests at 192; dragged down by 100, the header is drawn at 292.
    const double rest = track.index * content_.cardHeight;
    const double y = slides_.place(id, rest + view.header().dragOffset(), slidesAll_ || released);
    const QRectF frame(0, y, paneHost_.frame().width(), content_.cardHeight);
    // The frame is in content coordinates; taking off the visible rect's origin gives the widget
    // position. The aligned rect grows outwards to whole pixels.
    view.setGeometry(frame.translated(-paneHost_.visibleRect().topLeft()).toAlignedRect());
    if (y != rest) view.raise();
}

void MultiTrackGutterPane::moveHeaders(const std::vector<kadro::Uuid>& trackIDs) {
    for (const kadro::Uuid& id : trackIDs) {
        TrackHeaderView* view = headerView(id);
        const Track* at = track(id);
        // A spring may report a track whose header or content entry is already gone, so both are
        // checked.
        if (view && at) place(*view, *at);
    }
}

void MultiTrackGutterPane::forgetHeader(const kadro::Uuid& trackID) {
    slides_.forget(trackID);
    held_.erase(trackID);
}

void MultiTrackGutterPane::reorderDragChanged(int sourceIndex, double translationY) {
    content_.edgeScroller->start();
    const auto next = content_.reorderTarget(reorderDrag_, sourceIndex, translationY);
    // Most pointer moves stay within one row; leaving here spares every header a refresh until the
    // target changes.
    if (next == reorderDrag_) return;
    reorderDrag_ = next;
    for (const Track& track : content_.tracks)
        if (TrackHeaderView* view = headerView(track.id)) view->setInputs(inputsFor(track));
}

void MultiTrackGutterPane::reorderDragEnded() {
    // Stops ahead of the early return, because a drag over rows without height starts the scroller
    // but records no target.
    content_.edgeScroller->stop();
    if (!reorderDrag_) return;
    // Reset first, since inputsFor reads reorderDrag_ to mark the drop target.
    reorderDrag_.reset();
    for (const Track& track : content_.tracks)
        if (TrackHeaderView* view = headerView(track.id)) view->setInputs(inputsFor(track));
}

} // namespace norvi::editor
