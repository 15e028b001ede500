/*
 * Turns application events over the timeline lanes into calls on the interaction model and paints
 * that model's state on top of them. A watched event passes eventFilter, then routed_, which
 * settles it once for all its deliveries, then filter, which picks the trim guard or the key,
 * tooltip or mouse handler; true keeps the event from its receiver. interaction_ starts null, so
 * clicks and painting do nothing until update() has supplied it. Hit tests, tooltips and painting
 * share the scale in hitTest_ and the position from lanesHost() and visibleLanes(), so a change of
 * scale or scroll must also renew tooltipRects_.
 */
#include "Kadro2PanelUI/Views/Visualizer/Overlays/TimelineInteractionLayer.h"

#include "Kadro2PanelUI/Components/Dialog/KadroDialogOverlay.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/MultiTrackLayoutView.h"
#include "NorviEditorEngine/Views/Timeline/Panes/PaneContentHost.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolTip>

namespace kadro {

namespace editor = norvi::editor;

namespace {

// Reads red, green and blue from the low three bytes and drops the top one, so opacity comes only
// from the argument: 0xFF3366CC with alpha 20 gives (51, 102, 204, 20).
QColor laneColour(std::uint32_t argb, int alpha = 255) {
    return QColor(int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF), alpha);
}

QPainterPath rounded(const QRectF& rect) {
    QPainterPath path;
    path.addRoundedRect(rect, 4, 4);
    return path;
}

// Asks for the focus widget, not the key's receiver, so a key press handed on to a parent still
// counts as typing. Read-only fields count as well.
bool isTyping() {
    QWidget* focus = QApplication::focusWidget();
    return focus && (qobject_cast<QLineEdit*>(focus) || qobject_cast<QTextEdit*>(focus) ||
                     qobject_cast<QPlainTextEdit*>(focus) || qobject_cast<QAbstractSpinBox*>(focus));
}

// A window that is itself the active modal one does not block its own keys. Overlays are searched
// at every depth, and a hidden one left in the tree does not count.
bool hasSheet(const QWidget& window) {
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != &window) return true;
    for (const QWidget* child : window.findChildren<QWidget*>()) // the overlay type has no meta-object of its own
        if (dynamic_cast<const KadroDialogOverlay*>(child) && child->isVisible()) return true;
    return false;
}

} // namespace

TimelineInteractionLayer::TimelineInteractionLayer(QWidget* parent) : LanesOverlay(parent) {}

TimelineInteractionLayer::~TimelineInteractionLayer() {
    // Has to happen here: once the base destructor runs, virtual calls no longer reach this
    // class's scrolled() and attached().
    detach();
}

void TimelineInteractionLayer::update(Inputs inputs) {
    interaction_ = inputs.interaction;
    viewport_ = inputs.viewport;
    onKey_ = std::move(inputs.onKey);
    onHeaderMenu_ = std::move(inputs.onHeaderMenu);
    incompleteClipIDs_ = std::move(inputs.incompleteClipIDs);
    adoptFaderRow(inputs.faderRowFrame);
    if (viewport_) {
        viewport_->pointsPerSecond = inputs.pointsPerSecond;
        viewport_->laneHeight = inputs.laneHeight;
    }
    // adoptFaderRow above has already refreshed the tooltips, but with the former lane height; the
    // refresh further down repeats it with this scale.
    hitTest_ = TimelineHitTest{inputs.pointsPerSecond, inputs.laneHeight};
    attachIfNeeded();
    refreshToolTips();
    // The qualified name is needed, because update(Inputs) hides QWidget's own overloads in this
    // class.
    QWidget::update();
}

// Must be called before the model is destroyed, as interaction_ is a plain pointer. Keys still
// reach onKey_, since handleKey does not consult the model.
void TimelineInteractionLayer::releaseInteraction() {
    interaction_ = nullptr;
    QWidget::update();
}

void TimelineInteractionLayer::attached(bool) {
    if (viewport_) viewport_->lanesHost = lanesHost();
}

// All it draws lies in the visible lanes: a scroll that keeps their size repaints only them, not the
// track list beside them.
void TimelineInteractionLayer::scrolled(const QRectF& visible) {
    // Compared before shownLanes_ is overwritten. Moving an 800 x 400 area by 120 keeps the size
    // and repaints the lanes alone; a new size, or no visible lanes, repaints the whole widget.
    const bool scrollOnly = visible.size() == shownLanes_.size();
    shownLanes_ = visible;
    const auto lanes = visibleLanes();
    if (scrollOnly && lanes) QWidget::update(lanes->toAlignedRect());
    else QWidget::update();
    refreshToolTips();
}

void TimelineInteractionLayer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    refreshToolTips();
}

// Goes through global coordinates, so the result follows the current scroll position. lanesHost()
// is dereferenced unchecked: callers first test it or visibleLanes().
QPointF TimelineInteractionLayer::fromLanes(QPointF content) const {
    return mapFromGlobal(lanesHost()->mapContentToGlobal(content));
}

// The window test keeps out events of dialogs and popups that lie over the lanes on screen. Edges
// are half-open, unlike QRectF::contains: with lanes from x 200 to 1000, 200 is inside and 1000 is
// not.
std::optional<QPointF> TimelineInteractionLayer::lanesPoint(const QWidget& receiver, QPointF global) const {
    const auto visible = visibleLanes();
    if (receiver.window() != window() || !visible) return std::nullopt;
    const QPointF at = mapFromGlobal(global);
    if (at.x() < visible->left() || at.x() >= visible->right() || at.y() < visible->top() || at.y() >= visible->bottom())
        return std::nullopt;
    return lanesHost()->mapContentFromGlobal(global);
}

// Needs a non-null interaction_, which the callers check. A height that matches no lane gives
// nullopt.
std::optional<Uuid> TimelineInteractionLayer::laneTrack(QPointF lanesPoint) const {
    const auto& tracks = interaction_->engine().tracks();
    const auto index = hitTest_.laneIndex(lanesPoint.y(), std::int64_t(tracks.size()));
    if (!index) return std::nullopt;
    return tracks[std::size_t(*index)].id;
}

// Accepts points left of the lanes and within their visible height. The converted point's x lies
// outside the visible lanes, which does no harm because laneTrack reads only y.
std::optional<Uuid> TimelineInteractionLayer::headerLane(const QWidget& receiver, QPointF global) const {
    if (receiver.window() != window() || !isOnLanes(receiver) || !interaction_) return std::nullopt;
    const auto visible = visibleLanes();
    if (!visible) return std::nullopt;
    const QPointF p = mapFromGlobal(global);
    if (!(p.x() < visible->left() && visible->top() <= p.y() && p.y() < visible->bottom())) return std::nullopt;
    return laneTrack(lanesHost()->mapContentFromGlobal(global));
}

// Finds the engine's selected clip by id, because the hit test also needs its lane index. The ends
// of other clips give false, so their presses go on as usual.
bool TimelineInteractionLayer::isOnSelectedTrimEdge(QWidget& receiver, const QMouseEvent& event) const {
    if (!interaction_ || !isOnLanes(receiver)) return false;
    const auto& engine = interaction_->engine();
    const auto selected = engine.selectedClipID();
    if (!selected) return false;
    const auto point = lanesPoint(receiver, event.globalPosition());
    if (!point) return false;
    const auto& tracks = engine.tracks();
    for (std::size_t lane = 0; lane < tracks.size(); ++lane)
        for (const auto& clip : tracks[lane].clips)
            if (clip.id == *selected) return hitTest_.isOnTrimEdge(*point, clip, std::int64_t(lane));
    return false;
}

// The object is looked at only for the events routed here (the filter is application-wide and sees
// objects still being built or torn down).
bool TimelineInteractionLayer::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Enter:
    case QEvent::KeyPress:
    case QEvent::ToolTip: break;
    default: return false;
    }
    auto* receiver = qobject_cast<QWidget*>(watched);
    if (!receiver || !receiver->isWidgetType()) return false;
    // filter has side effects, so it must run once per event: without the stored decision, a click
    // passed up through three parents would call plainClick() and dragBegan() again for each.
    return routed_.decide(*receiver, *event, [&] { return filter(*receiver, *event); });
}

bool TimelineInteractionLayer::filter(QWidget& receiver, QEvent& event) {
    switch (event.type()) {
    case QEvent::KeyPress: return handleKey(receiver, static_cast<QKeyEvent&>(event));
    case QEvent::ToolTip: return handleToolTip(receiver, event);
    case QEvent::Enter: return false;
    default: break;
    }
    auto& mouse = static_cast<QMouseEvent&>(event);
    // Qt sends the second press of a double click as MouseButtonDblClick in place of
    // MouseButtonPress, so both have to count as presses.
    const bool leftPress = (event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonDblClick) &&
                           mouse.button() == Qt::LeftButton;
    // A move with the left button held belongs to a drag under way and must reach handleMouse even
    // over a trim edge. Other moves stop in this method.
    const bool plainMove = event.type() == QEvent::MouseMove && !(mouse.buttons() & Qt::LeftButton);
    // The trim guard: no press or move on the selected clip's ends reaches the engine.
    if ((leftPress || plainMove) && isOnSelectedTrimEdge(receiver, mouse)) return true;
    if (plainMove) return false;
    return handleMouse(receiver, mouse);
}

// Moves and releases are reported to the model but always return false, so the receiver still gets
// them. Only a header menu that takes the press, or a click the model has handled, swallows the
// event.
bool TimelineInteractionLayer::handleMouse(QWidget& receiver, QMouseEvent& event) {
    if (!interaction_) return false;
    const bool press = event.type() == QEvent::MouseButtonPress || event.type() == QEvent::MouseButtonDblClick;
    // On macOS Qt by default reports the Command key as ControlModifier and the Control key as
    // MetaModifier, hence the crossed names.
    const bool command = event.modifiers() & Qt::ControlModifier;
    const bool control = event.modifiers() & Qt::MetaModifier;
    const bool menuPress = press && (event.button() == Qt::RightButton || (event.button() == Qt::LeftButton && control));
    // A press off the headers falls through: with control and the left button it goes on as a
    // click in the lanes, with the right button it ends at the button test below.
    if (menuPress && onHeaderMenu_) {
        if (const auto lane = headerLane(receiver, event.globalPosition())) return onHeaderMenu_(*lane, event, *this);
    }
    auto& interaction = *interaction_;
    if (event.type() == QEvent::MouseMove) {
        if (!interaction.dropHint()) return false;
        const auto point = lanesPoint(receiver, event.globalPosition());
        // Outside the lanes the call is still made, with nullopt, so that the model learns that no
        // lane is under the pointer.
        interaction.dragMoved(point ? laneTrack(*point) : std::nullopt);
        return false;
    }
    if (event.type() == QEvent::MouseButtonRelease) {
        // Neither receiver nor position is tested, so a drag also ends when the button is let go
        // outside the lanes.
        if (event.button() == Qt::LeftButton && interaction.dropHint()) interaction.dragEnded();
        return false;
    }
    if (!press || event.button() != Qt::LeftButton || !isOnLanes(receiver)) return false;
    const auto point = lanesPoint(receiver, event.globalPosition());
    if (!point) return false;
    // A press on empty lane space leaves clip empty and is still passed to the model.
    const auto hit = hitTest_.clip(*point, interaction.engine().tracks());
    const auto clip = hit ? std::optional(hit->clip) : std::nullopt;
    TimelineInteraction::Outcome outcome;
    // Command wins over the double click: two quick command clicks call commandClick twice.
    if (event.type() == QEvent::MouseButtonDblClick && !command) outcome = interaction.doubleClick(clip);
    else if (command) outcome = interaction.commandClick(clip);
    else {
        // A drag begins only if the model lets the press through and it landed on a clip; a
        // handled press never reaches the engine.
        outcome = interaction.plainClick();
        if (outcome == TimelineInteraction::Outcome::passThrough && clip) interaction.dragBegan(*clip);
    }
    return outcome == TimelineInteraction::Outcome::handled;
}

bool TimelineInteractionLayer::handleKey(QWidget& receiver, QKeyEvent& event) {
    // Shortcuts of the window and the application have taken their keys before a key press is sent.
    const QWidget* window = this->window();
    if (!isVisible() || receiver.window() != window || hasSheet(*window) || isTyping() || !onKey_) return false;
    return onKey_(VisualizerKey::from(event));
}

bool TimelineInteractionLayer::handleToolTip(QWidget& receiver, QEvent& event) {
    if (tooltipRects_.empty() || !isOnLanes(receiver)) return false;
    const auto& help = static_cast<QHelpEvent&>(event);
    const QPointF at = mapFromGlobal(QPointF(help.globalPos()));
    for (const QRectF& rect : tooltipRects_)
        if (rect.contains(at)) {
            // The rectangle is in this widget's coordinates, like tooltipRects_; Qt hides the tip
            // once the pointer leaves it. Returning true keeps the receiver from showing its own
            // tip.
            QToolTip::showText(help.globalPos(), faderTooltip, this, rect.toAlignedRect());
            return true;
        }
    return false;
}

// Stores the row relative to the top of the lanes, so scrolling needs no new frame: with the lanes
// at y 100 and the frame at 130, offsetY is 30, and after a scroll of 68 the first fader is found
// at 62.
void TimelineInteractionLayer::adoptFaderRow(const std::optional<QRectF>& frame) {
    if (!frame) {
        if (!faderRow_) return;
        faderRow_.reset();
        refreshToolTips();
        return;
    }
    if (!window() || !lanesHost()) return;
    const QPointF corner = mapFrom(window(), frame->topLeft());
    const double lanesTop = fromLanes({0, 0}).y();
    const FaderRow row{corner.x(), corner.y() - lanesTop, frame->height()};
    // Differences are taken from the stored row, so slow drift is not lost: from 40, a minX of
    // 40.3 is ignored and 40.6 is adopted.
    const bool moved = !faderRow_ || std::abs(row.minX - faderRow_->minX) > 0.5 ||
                       std::abs(row.offsetY - faderRow_->offsetY) > 0.5 || std::abs(row.height - faderRow_->height) > 0.5;
    if (moved) faderRow_ = row;
    refreshToolTips();
}

std::vector<QRectF> TimelineInteractionLayer::faderRects() const {
    const auto visible = visibleLanes();
    if (!faderRow_ || !interaction_ || !visible) return {};
    const FaderRow& row = *faderRow_;
    if (!(visible->left() - 8 > row.minX)) return {};
    const QRectF strip(rect().left(), visible->top(), visible->left() - rect().left(), visible->height());
    std::vector<QRectF> rects;
    const auto& tracks = interaction_->engine().tracks();
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const double top = fromLanes({0, double(i) * hitTest_.laneHeight}).y();
        // With the lanes starting at x 200, minX 60, offsetY 30, height 20 and a lane top of 100,
        // this spans x 58 to 192 and y 126 to 154. Cutting it to the strip drops faders of lanes
        // scrolled out of sight.
        const QRectF fader(row.minX - 2, top + row.offsetY - 4, (visible->left() - 8) - row.minX + 2, row.height + 8);
        const QRectF kept = fader.intersected(strip);
        if (!kept.isEmpty()) rects.push_back(kept);
    }
    return rects;
}

// handleToolTip reads only this stored list, so whatever moves lanes or faders has to call this.
void TimelineInteractionLayer::refreshToolTips() {
    tooltipRects_ = faderRects();
}

void TimelineInteractionLayer::paintEvent(QPaintEvent*) {
    const auto visible = visibleLanes();
    if (!interaction_ || !visible) return;
    const auto& interaction = *interaction_;
    const auto& tracks = interaction.engine().tracks();
    const double lh = hitTest_.laneHeight, pps = hitTest_.pointsPerSecond;
    const double hostWidth = lanesHost()->contentSize().width();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(*visible);
    // Maps only the corner and keeps the size, which holds because the content rectangles are
    // already scaled by pps and lh.
    auto toView = [&](const QRectF& content) { return QRectF(fromLanes(content.topLeft()), content.size()); };

    if (const auto& hint = interaction.dropHint()) {
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            if (!hint->compatibleLanes.count(tracks[i].id)) continue;
            const bool hovered = hint->hoveredLane == tracks[i].id;
            const auto path = rounded(toView({0, double(i) * lh, hostWidth, lh}).adjusted(1, 2, -1, -2));
            const std::uint32_t argb = tracks[i].category.color;
            painter.fillPath(path, laneColour(argb, hovered ? 55 : 20));
            painter.strokePath(path, QPen(laneColour(argb, hovered ? 220 : 110), hovered ? 2 : 1.5));
        }
    }
    const auto& selected = interaction.selectedClipIDs();
    const auto engineSelected = interaction.engine().selectedClipID();
    // At 50 points per second and lane height 68, a clip in lane 1 from second 2 lasting 3 has the
    // content rectangle (100, 68, 150, 68), inset to 148 x 60 at (101, 72).
    auto clipRect = [&](std::size_t lane, const editor::TrackClip& clip) {
        return toView({clip.startTime * pps, double(lane) * lh, clip.duration * pps, lh}).adjusted(1, 4, -1, -4);
    };
    if (!incompleteClipIDs_.empty()) {
        for (std::size_t i = 0; i < tracks.size(); ++i)
            for (const auto& clip : tracks[i].clips) {
                if (!incompleteClipIDs_.count(clip.id)) continue;
                const QRectF r = clipRect(i, clip);
                if (!r.intersects(*visible)) continue;
                const auto path = rounded(r);
                painter.fillPath(path, QColor(50, 50, 50, 153));
                const bool isSelected = engineSelected == clip.id || selected.count(clip.id);
                painter.strokePath(path, QPen(isSelected ? QColor(Qt::white) : laneColour(tracks[i].category.color), 1));
            }
    }
    // Drawn last, so the outlines lie over the grey wash of incomplete clips. A single selected
    // clip gets no outline from this pass.
    if (selected.size() >= 2) {
        for (std::size_t i = 0; i < tracks.size(); ++i)
            for (const auto& clip : tracks[i].clips)
                if (selected.count(clip.id)) painter.strokePath(rounded(clipRect(i, clip)), QPen(Qt::white, 1));
    }
}

} // namespace kadro
