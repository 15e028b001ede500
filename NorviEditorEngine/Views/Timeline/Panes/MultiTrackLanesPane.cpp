/*
 * Keeps one card widget per built clip on a shared stage widget, and paints lane bands and drop
 * highlights beneath the cards and dims above them. A new content or a change in a virtualization
 * window ends in materialize(), which matches cards to clips by id and then restages them. Placing
 * a card first updates its slide and lift, then reads both back for its frame; the springs' steps
 * return to the same placement through moveCards(). Scrolling shifts the stage alone. The cards'
 * drag callbacks set clipDrag_, which the painting code reads for the highlight.
 */
#include "NorviEditorEngine/Views/Timeline/Panes/MultiTrackLanesPane.h"

#include "NorviEditorEngine/Views/Components/MaterializeFade.h"
#include "NorviEditorEngine/Views/Ink/EditorInk.h"
#include "NorviEditorEngine/Views/Motion/Easing.h"
#include "NorviEditorEngine/Views/Motion/ReduceMotion.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/ColumnVirtualizationWindow.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/RowVirtualizationWindow.h"
#include "NorviEditorEngine/Views/Timeline/Panes/ContentSignature.h"
#include "NorviEditorEngine/Views/Timeline/Panes/PaneContentHost.h"
#include "NorviEditorEngine/Views/Track/TrackCardView.h"

#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace norvi::editor {

// The dim ranges, drawn over the cards; transparent to the mouse.
class MultiTrackLanesPane::DimLayer final : public QWidget {
public:
    // A separate child widget, because whatever the pane paints itself lies beneath its children
    // and so beneath the cards.
    explicit DimLayer(MultiTrackLanesPane& pane) : QWidget(&pane), pane_(pane) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        pane_.paintDims(painter);
    }

private:
    MultiTrackLanesPane& pane_;
};

// Qt owns the stage and the dim layer as children of the pane. The springs, the row fades and the
// highlight timer share the scroll pane's executor and clock, so all of them run on one time base.
MultiTrackLanesPane::MultiTrackLanesPane(PaneContentHost& host)
    : QWidget(&host), paneHost_(host), stage_(new QWidget(this)), dims_(new DimLayer(*this)),
      slides_(host.pane().motionExecutor(), host.pane().motionClock(), EditorSpring::reorder(),
              [this](const auto& ids) { moveCards(ids); }),
      lifts_(host.pane().motionExecutor(), host.pane().motionClock(), EditorSpring::reorder(),
             [this](const auto& ids) { moveCards(ids); }),
      rowFades_(host.pane().motionExecutor(), host.pane().motionClock(), rowFadeSeconds),
      highlightMove_(host.pane().motionExecutor(), host.pane().motionClock()),
      self_(std::make_shared<MultiTrackLanesPane*>(this)) {
    setAttribute(Qt::WA_NoSystemBackground);
    stage_->setAttribute(Qt::WA_NoSystemBackground);
    // The token is not kept: the guard turns the callback into a no-op once the pane is gone, so
    // the observer can stay registered with the host.
    paneHost_.observe(guarded([](MultiTrackLanesPane& pane) { pane.placeCards(); }));
}

// self_ is the last data member and is therefore destroyed first, so guarded callbacks already do
// nothing while the other members go.
MultiTrackLanesPane::~MultiTrackLanesPane() = default;

// A content of another order slides the cards from where they are drawn to their new places; lanes
// it brings fade in, lanes it takes away fade out.
void MultiTrackLanesPane::host(MultiTrackLanesContent content) {
    // Must be read before content_ is replaced below. The first hosting has no earlier places to
    // slide from.
    slidesAll_ = hostings_ > 0 && content.orderVersion != content_.orderVersion;
    if (hostings_ > 0) {
        // Lanes are compared by id, so one that only changes its position counts as neither
        // arriving nor leaving. Going from lanes A, B to B, C marks C as arriving and the clips of
        // A as leaving.
        std::unordered_set<kadro::Uuid> before, after;
        for (const Track& track : content_.tracks)
            before.insert(track.id);
        for (const Track& track : content.tracks) {
            after.insert(track.id);
            if (!before.contains(track.id)) arrivingLanes_.insert(track.id);
        }
        for (const Track& track : content_.tracks)
            if (!after.contains(track.id))
                for (const TrackClip& clip : track.clips)
                    leavingClips_.insert(clip.id);
    }
    content_ = std::move(content);
    ++hostings_;
    observeWindows();
    materialize();
    // These marks describe this one hosting. Left set, they would make later placements slide and
    // later cards fade as if their lanes had just come or gone.
    slidesAll_ = false;
    arrivingLanes_.clear();
    leavingClips_.clear();
    update();
}

double MultiTrackLanesPane::liftLevel(const kadro::Uuid& clipID) const {
    const TrackCardView* view = cardView(clipID);
    if (!view) return 0;
    // The look's target, 0 or 1, plus what the spring still has to cover: a card just picked up
    // reads 1 + -1 = 0 and rises to 1.
    return (view->card().isLifted(ReduceMotion::isOn()) ? 1 : 0) + lifts_.remaining(clipID);
}

bool MultiTrackLanesPane::isInMotion() const {
    if (slides_.isMoving() || lifts_.isMoving() || rowFades_.isFading() || highlightMove_.isActive() ||
        clipDrag_.has_value() || isRestaging_)
        return true;
    for (const auto& [id, card] : cards_)
        if (card->graphicsEffect() || card->fadeLevel() < 1) return true; // a fade or a lift's shadow
    return false;
}

std::vector<RetainedBodyLayer::Part> MultiTrackLanesPane::drawnCards(const QRectF& visible) const {
    std::vector<RetainedBodyLayer::Part> parts;
    // Walks the stage's children rather than cards_, so a card fading out after it left the map is
    // still reported. Qt keeps children in stacking order, so the parts come bottom to top.
    for (const QObject* child : stage_->children()) {
        const auto* card = qobject_cast<const QWidget*>(child);
        if (!card || card->isHidden()) continue;
        // A card's geometry is relative to the stage; adding the stage's corner gives content
        // points, the same space as `visible`.
        const QRectF frame = QRectF(card->geometry()).translated(stageRect_.topLeft());
        if (!frame.intersects(visible)) continue;
        ContentSignature look;
        look.add(frame.x())
            .add(frame.y())
            .add(frame.width())
            .add(frame.height())
            .add(card->graphicsEffect() != nullptr);
        // Only direct children count. A part that moves, resizes or hides changes the look even
        // when the card's frame stays the same.
        for (const QObject* item : card->children())
            if (const auto* widget = qobject_cast<const QWidget*>(item)) {
                const QRect g = widget->geometry();
                look.add(g.x()).add(g.y()).add(g.width()).add(g.height()).add(widget->isHidden());
            }
        parts.push_back({look.value(), frame});
    }
    return parts;
}

QPointF MultiTrackLanesPane::toContent(QPointF local) const {
    // The visible rectangle's corner is the content point at the pane's own 0, 0. With it at (300,
    // 120), local (10, 5) is content (310, 125).
    return local + paneHost_.visibleRect().topLeft();
}

QPointF MultiTrackLanesPane::fromContent(QPointF content) const {
    return content - paneHost_.visibleRect().topLeft();
}

TrackCardView* MultiTrackLanesPane::cardView(const kadro::Uuid& clipID) const {
    const auto found = cards_.find(clipID);
    // Null is an ordinary answer here: a clip outside the windows has no card, so callers must
    // test for it.
    return found == cards_.end() ? nullptr : found->second;
}

MultiTrackLanesPane::Located MultiTrackLanesPane::locate(const kadro::Uuid& clipID) const {
    // The pointers returned point into content_ and hold only until the next host() replaces it.
    // Both are null when no lane has the clip.
    for (const Track& track : content_.tracks)
        for (const TrackClip& clip : track.clips)
            if (clip.id == clipID) return {&track, &clip};
    return {};
}

// The windows publish before they change; the cards follow one turn later.
void MultiTrackLanesPane::observeWindows() {
    // A token belongs to the window that issued it, so the old window is released before the
    // pointer and token are overwritten. A content that brings the same window keeps the existing
    // registration, and either window may be null.
    if (observedRows_ != content_.rowWindow) {
        if (observedRows_) observedRows_->stopObserving(rowToken_);
        observedRows_ = content_.rowWindow;
        if (observedRows_)
            rowToken_ = observedRows_->observe(guarded([](auto& pane) { pane.materializeSoon_.request(); }));
    }
    if (observedColumns_ != content_.columnWindow) {
        if (observedColumns_) observedColumns_->stopObserving(columnToken_);
        observedColumns_ = content_.columnWindow;
        if (observedColumns_)
            columnToken_ =
                observedColumns_->observe(guarded([](auto& pane) { pane.materializeSoon_.request(); }));
    }
}

// Cards of the rows and columns the windows name exist; others are dropped. A card being dragged
// stays while its gesture lasts.
void MultiTrackLanesPane::materialize() {
    // Clips whose cards are in the middle of a gesture; deleting such a card would end the drag or
    // trim with it.
    std::unordered_set<kadro::Uuid> busy, wanted;
    for (const auto& [id, view] : cards_)
        if (view->card().isBodyDragging() || view->card().isTrimming()) busy.insert(id);
    const bool fades = content_.waveformBackend == waveform_backend::Resolved::shapeLayers;
    for (const Track& track : content_.tracks) {
        // While a gesture runs no row is skipped, since the held card's row may have scrolled out
        // of the window. The test on each clip below still keeps the other off-screen clips from
        // getting cards.
        if (busy.empty() && !content_.materializesRow(int(track.index))) continue; // rows off screen
        for (const TrackClip& clip : track.clips) {
            if (!content_.materializesClip(int(track.index), clip) && !busy.contains(clip.id)) continue;
            TrackCardView* existing = cardView(clip.id);
            wanted.insert(clip.id);
            const bool created = !existing;
            if (!existing) {
                existing = new TrackCardView(stage_);
                // Goes through the host, so the result does not depend on where the card or the
                // stage stands at the moment.
                existing->toContent = [this](QPointF global) {
                    return paneHost_.mapContentFromGlobal(global);
                };
                // A look change can alter width, offset or lift, so the card is placed again after
                // its refresh. The clip is looked up afresh by id, because the content may have
                // been replaced since the card was made.
                existing->card().onLookChanged = [this, view = existing] {
                    view->refresh();
                    const auto at = locate(view->card().in.clip.id);
                    if (at.clip) placeCard(*view, *at.clip, int(at.track->index));
                };
                cards_.emplace(clip.id, existing);
                // A card of an arriving lane fades with its lane only.
                const bool arrives = arrivingLanes_.contains(track.id);
                // Passing false for an arriving lane keeps two fades from running on one card.
                MaterializeFade::apply(*existing, fades && !arrives,
                                       [view = existing](double level) { view->setFadeLevel(level); });
                // Qt leaves a child hidden when it is added to a parent that is already visible,
                // so it has to be shown explicitly.
                existing->show();
                if (arrives) rowFades_.fadeIn(*existing);
            }
            // A card whose look is unchanged keeps its inputs: the callbacks name the clip, not the value.
            TrackCard::Inputs inputs = inputsFor(track, clip);
            if (!created && TrackCard::sameLook(existing->card().in, inputs)) continue;
            existing->setInputs(std::move(inputs));
        }
    }
    // Erasing returns the next iterator, so the loop steps forward itself only for cards that
    // stay.
    for (auto it = cards_.begin(); it != cards_.end();) {
        if (wanted.contains(it->first)) {
            ++it;
            continue;
        }
        // Drops the slide, lift and held state before the card goes, so a clip that comes back
        // later does not resume an old motion.
        forgetCard(it->first);
        // Only a clip that went away with its lane fades out. One that merely left the window, or
        // was removed from a lane that stays, loses its card at once; one that moved to another
        // lane is still located and does not fade.
        if (leavingClips_.contains(it->first) && !locate(it->first).clip)
            rowFades_.fadeOut(it->second);
        else
            delete it->second;
        it = cards_.erase(it);
    }
    // Runs once the set of cards is final, so the stage is sized for exactly the cards that
    // remain.
    restage();
    dims_->raise();
    dims_->setGeometry(rect());
}

// Cards stand only on built rows, but for one being dragged or trimmed.
std::vector<MultiTrackLanesPane::Staged> MultiTrackLanesPane::stagedCards() const {
    // The same exception as in materialize(): during a gesture every row is searched, or the held
    // card would be left out of the stage when its row is not built.
    const bool busy = std::any_of(cards_.begin(), cards_.end(), [](const auto& entry) {
        return entry.second->card().isBodyDragging() || entry.second->card().isTrimming();
    });
    std::vector<Staged> staged;
    staged.reserve(cards_.size());
    for (const Track& track : content_.tracks) {
        if (!busy && !content_.materializesRow(int(track.index))) continue;
        for (const TrackClip& clip : track.clips)
            if (TrackCardView* view = cardView(clip.id)) staged.push_back({view, &clip, int(track.index)});
    }
    return staged;
}

void MultiTrackLanesPane::restage() {
    // While set, placeCard() does not call back into restage(), which would otherwise recurse. The
    // earlier value is put back rather than false, so a nested call cannot clear it for the outer
    // one.
    const bool was = std::exchange(isRestaging_, true);
    const auto staged = stagedCards();
    QRectF span;
    // Uniting with the initial null rectangle yields the first card's frame. Cards from x 100 to
    // 400 give a stage from 60 to 440; with no cards it is an 80 by 80 square around the origin.
    for (const Staged& card : staged) span = span.united(cardFrame(*card.view, *card.clip, card.row));
    stageRect_ = span.adjusted(-40, -40, 40, 40).toAlignedRect(); // room for a lift and a short drag
    stage_->setGeometry(
        QRectF(stageRect_.topLeft() - paneHost_.visibleRect().topLeft(), stageRect_.size()).toAlignedRect());
    // Comes after the stage is set, because each card's geometry is computed relative to
    // stageRect_.
    for (const Staged& card : staged) placeCard(*card.view, *card.clip, card.row);
    isRestaging_ = was;
}

TrackCard::Inputs MultiTrackLanesPane::inputsFor(const Track& track, const TrackClip& clip) {
    TrackCard::Inputs in;
    in.engine = content_.engine;
    in.clip = clip;
    in.pointsPerSecond = content_.pointsPerSecond;
    in.renderMode = content_.renderMode;
    in.waveformDisplayScale = content_.waveformDisplayScale;
    in.isSelected = content_.selectedClipID == clip.id;
    in.allowsHorizontalMove = content_.allowsClipHorizontalMove;
    in.allowsLaneMove = content_.allowsClipLaneMove;
    in.categoryRGB = track.category.color;
    in.waveformBackend = content_.waveformBackend;
    in.clipOverrides = content_.clipOverrides;
    // Copied because the callbacks outlive the clip reference, which goes when the content is
    // replaced. They read content_ when they fire, so a gesture that spans a re-host reaches the
    // new content's handlers.
    const kadro::Uuid id = clip.id;
    in.onBodyDragChanged = [this, id](double ty) { clipDragChanged(id, ty); };
    in.onBodyDragEnded = [this, id](QSizeF t) { clipDragEnded(id, t); };
    in.onBodyDragReset = [this] { bodyDragReset(); };
    in.onSelectChanged = [this](double a, double b) { content_.selectChanged(a, b); };
    in.onSelectEnded = [this](double a, double b) { content_.selectEnded(a, b); };
    in.onSelectReset = [this] { content_.selectReset(); };
    return in;
}

// A scroll moves the stage only.
void MultiTrackLanesPane::placeCards() {
    // Cards keep their geometry relative to the stage. With the stage at content x 60 and the view
    // scrolled to 300, the stage stands at -240.
    stage_->move((stageRect_.topLeft() - paneHost_.visibleRect().topLeft()).toPoint());
    // The dim layer stays fixed to the pane while the stage moves beneath it.
    dims_->setGeometry(rect());
    update();
}

// At its time in its row, 5 points in from the row's edges, moved by its drag or trim.
QRectF MultiTrackLanesPane::restingFrame(const TrackCardView& view, const TrackClip& clip, int row) const {
    const TrackCard& card = view.card();
    QRectF frame = content_.cardFrame(clip);
    // The card's own width replaces the content's, since a trim changes it before the clip itself
    // changes; it is held at 0 or more.
    frame.setWidth(std::max(0.0, card.width()));
    // With a card height of 80, a card in row 2 moves down by 160, plus its drag or trim offset.
    return frame.translated(card.offset() + QPointF(0, row * content_.cardHeight));
}

// Where its slide has it; a lifted card grows by up to 2 % about its centre.
QRectF MultiTrackLanesPane::cardFrame(const TrackCardView& view, const TrackClip& clip, int row) const {
    QRectF frame = restingFrame(view, clip, row).translated(slides_.remaining(clip.id));
    const double lift = liftLevel(clip.id);
    if (lift != 0) {
        const QPointF centre = frame.center();
        // Setting the size moves only the right and bottom edges, so the centre is restored
        // afterwards. At full lift a 200 by 50 card becomes 204 by 51, growing 2 points on the
        // left and right.
        frame.setSize(frame.size() * (1 + 0.02 * lift));
        frame.moveCenter(centre);
    }
    return frame;
}

// A card held by its body drag follows the pointer; let go, or moved by a change of order, it
// slides from where it was drawn.
void MultiTrackLanesPane::followMotion(const TrackCardView& view, const TrackClip& clip, int row) {
    const TrackCard& card = view.card();
    const bool held = card.isBodyDragging() || card.isTrimming();
    // The erase succeeds only once, so `released` is true just for the first placement after the
    // gesture ends, and that placement starts the slide home.
    const bool released = !held && held_.erase(clip.id) > 0;
    if (held) {
        held_.insert(clip.id);
        // A leftover slide would add its offset to the drag and draw the card away from the
        // pointer.
        slides_.forget(clip.id);
    }
    // Called on every placement so that the slide knows the latest resting place. A move caused by
    // something else, such as a zoom, passes false and does not start a slide.
    slides_.place(clip.id, restingFrame(view, clip, row).topLeft(), slidesAll_ || released);
    lifts_.place(clip.id, card.isLifted(ReduceMotion::isOn()) ? 1 : 0, true);
}

void MultiTrackLanesPane::moveCards(const std::vector<kadro::Uuid>& clipIDs) {
    // A spring may name a clip whose card or content entry has gone; such an id is skipped.
    for (const kadro::Uuid& id : clipIDs) {
        const auto at = locate(id);
        TrackCardView* view = cardView(id);
        if (view && at.clip) placeCard(*view, *at.clip, int(at.track->index));
    }
}

void MultiTrackLanesPane::forgetCard(const kadro::Uuid& clipID) {
    slides_.forget(clipID);
    lifts_.forget(clipID);
    held_.erase(clipID);
}

// A lifted card casts a shadow that grows and fades with its lift.
void MultiTrackLanesPane::placeCard(TrackCardView& view, const TrackClip& clip, int row) {
    // Must come before cardFrame(), which reads the slide and lift updated here.
    followMotion(view, clip, row);
    const QRectF frame = cardFrame(view, clip, row);
    // Qt clips a child to its parent, so a card beyond the stage would be cut off. restage()
    // places this card again along with the others, so nothing is left to do here.
    if (!isRestaging_ && !frame.isEmpty() && !stageRect_.contains(frame)) return restage(); // it left the stage
    view.setGeometry(frame.translated(-stageRect_.topLeft()).toAlignedRect());
    const double lift = liftLevel(clip.id);
    // The card may carry an effect of another kind, in which case the cast gives null and that
    // effect is not taken for a shadow.
    auto* shadow = dynamic_cast<QGraphicsDropShadowEffect*>(view.graphicsEffect());
    if (lift > 0 && !shadow) {
        shadow = new QGraphicsDropShadowEffect(&view);
        view.setGraphicsEffect(shadow);
        view.raise();
        dims_->raise();
    } else if (lift <= 0 && shadow) {
        // Qt deletes the old effect here, so `shadow` must not be used afterwards.
        view.setGraphicsEffect(nullptr);
        return;
    }
    if (!shadow) return;
    // Opacity is capped at full lift while blur and offset are not. At lift 1 the alpha is 0.28 *
    // 255, rounded to 71; at 0.5 it is 36.
    shadow->setColor(QColor(0, 0, 0, int(std::lround(0.28 * 255 * std::min(lift, 1.0)))));
    shadow->setBlurRadius(24 * lift);
    shadow->setOffset(0, 6 * lift);
}

void MultiTrackLanesPane::clipDragChanged(const kadro::Uuid& clipID, double translationY) {
    content_.edgeScroller->start();
    const auto at = locate(clipID);
    // The source lane is fixed at the first change and reused after that, so the translation is
    // always projected from the lane where the drag began.
    const int from = clipDrag_ ? clipDrag_->sourceLane : at.track ? int(at.track->index) : 0;
    const int target = content_.projectedLane(from, translationY);
    if (!clipDrag_) {
        clipDrag_ = ClipDrag{clipID, from, target};
        if (TrackCardView* view = cardView(clipID)) view->raise();
        dims_->raise();
    } else if (clipDrag_->targetLane != target) {
        // Stores the new target and hands the old one to the crossfade. A drag that stays within
        // its target lane returns below without a repaint.
        moveHighlight(std::exchange(clipDrag_->targetLane, target));
    } else {
        return;
    }
    update();
}

void MultiTrackLanesPane::clipDragEnded(const kadro::Uuid& clipID, QSizeF translation) {
    content_.edgeScroller->stop();
    const auto at = locate(clipID);
    if (at.clip) {
        // A drag that ended without reporting a change has no clipDrag_, so the clip's present
        // lane serves as the source.
        const int from = clipDrag_ ? clipDrag_->sourceLane : int(at.track->index);
        content_.commitClipDrop(*at.clip, *at.track, from, translation);
    }
    // Cleared even when the clip is no longer in the content, or its highlight would stay on
    // screen.
    clipDrag_.reset();
    highlightFrom_.reset();
    update();
}

void MultiTrackLanesPane::bodyDragReset() {
    content_.edgeScroller->stop();
    // When the drag has already ended there is no highlight to remove, so no repaint is needed.
    if (!clipDrag_) return;
    clipDrag_.reset();
    update();
}

// A change of target crossfades the highlights (0.15 s ease-out; at once under reduce motion).
void MultiTrackLanesPane::moveHighlight(int from) {
    // Cleared first so that under reduce motion no lane is left fading, which highlightLevel()
    // reads as full strength for the target. Only one departing lane is remembered: a second
    // change during a fade drops the earlier one at once.
    highlightFrom_.reset();
    if (ReduceMotion::isOn()) return highlightMove_.stop();
    highlightFrom_ = from;
    highlightStart_ = highlightMove_.now();
    // Steps about 60 times a second. The last step forgets the departing lane before its repaint,
    // so the final state is drawn.
    highlightMove_.repeat(std::chrono::microseconds(16667), [this] {
        if (highlightMove_.now() - highlightStart_ >= highlightSeconds) {
            highlightMove_.stop();
            highlightFrom_.reset();
        }
        update();
    });
}

double MultiTrackLanesPane::highlightLevel(int lane) const {
    // The lane the drag started from is never highlighted, even when it is the target again.
    if (!clipDrag_ || lane == clipDrag_->sourceLane) return 0;
    // Halfway through the fade the eased share is 1 - 0.5³ = 0.875, so the new target shows at
    // 0.875 and the one before at 0.125.
    const double share =
        highlightFrom_ ? easeOutCubic(std::min(1.0, (highlightMove_.now() - highlightStart_) / highlightSeconds)) : 1;
    if (lane == clipDrag_->targetLane) return share;
    return highlightFrom_ && lane == *highlightFrom_ ? 1 - share : 0;
}

// Selection bands and the drop highlights of the visible rows.
void MultiTrackLanesPane::paintEvent(QPaintEvent*) {
    // Keeps the divisions below from running with a zero height; written this way it also turns
    // away NaN.
    if (!(content_.cardHeight > 0)) return;
    QPainter painter(this);
    const bool dark = EditorInk::isDark(*this);
    const QRectF visible = paneHost_.visibleRect();
    // With 80-point rows and 100 to 300 visible, rows 1 to 3 are painted. With no tracks `last` is
    // -1 and the loop does not run.
    const int first = std::max(0, int(visible.top() / content_.cardHeight));
    const int last = std::min(int(content_.tracks.size()) - 1, int(visible.bottom() / content_.cardHeight));
    for (int row = first; row <= last; ++row) {
        const Track& track = content_.tracks[std::size_t(row)];
        // The track is picked by its position in the list but placed by its index, so the two must
        // agree for the visible lanes to be painted.
        const QRectF lane =
            QRectF(0, track.index * content_.cardHeight, content_.timelineWidth, content_.cardHeight)
                .translated(-visible.topLeft());
        if (content_.selectedTrackIDs.contains(track.id)) {
            const auto ink =
                EditorInk::legible(track.category.color, dark, EditorInk::ContrastTarget::graphic);
            painter.fillRect(lane, colorFromHex(ink, EditorInk::selectionWashOpacity));
        }
        // A level above 0 occurs only while clipDrag_ is set, which makes the dereference below
        // valid. The wash is green when the lane takes the clip and red when it does not.
        if (const double level = highlightLevel(int(track.index)); level > 0) {
            const bool fits = content_.laneFitsDraggedClip(int(track.index), *clipDrag_);
            painter.fillRect(lane, fits ? QColor(52, 199, 89, int(std::lround(0.18 * 255 * level)))
                                        : QColor(255, 59, 48, int(std::lround(0.16 * 255 * level))));
        }
    }
}

void MultiTrackLanesPane::paintDims(QPainter& painter) const {
    const QRectF visible = paneHost_.visibleRect();
    for (const Track& track : content_.tracks)
        for (const QRectF& dim : content_.dimOverlays(track)) {
            // Shifts the dim down to its lane, then from content points to the pane's own.
            const QRectF at =
                dim.translated(QPointF(0, track.index * content_.cardHeight) - visible.topLeft());
            if (at.intersects(QRectF(rect())) || at.width() == 0)
                painter.fillRect(at, QColor(0, 0, 0, int(0.35 * 255)));
        }
}

void MultiTrackLanesPane::mousePressEvent(QMouseEvent* event) {
    // An ignored press goes on to the parent widget, so other buttons can be handled there.
    if (event->button() != Qt::LeftButton) return event->ignore();
    pressAt_ = event->position();
}

void MultiTrackLanesPane::mouseReleaseEvent(QMouseEvent* event) {
    if (!pressAt_ || event->button() != Qt::LeftButton) return;
    // Taking the press clears it, so one press yields at most one click.
    const QPointF press = *std::exchange(pressAt_, std::nullopt);
    const QPointF location = toContent(event->position());
    const QPointF travel = event->position() - press;
    // The lane is the one under the press, while the location passed on is that of the release. A
    // press below or beside the lanes' rows that gives no lane is dropped.
    const auto row = content_.laneAt(toContent(press).y());
    if (!row) return;
    content_.clickEmptySpace(content_.tracks[std::size_t(*row)], location, QSizeF(travel.x(), travel.y()),
                             PointerKeys::from(event->modifiers()));
}

} // namespace norvi::editor
