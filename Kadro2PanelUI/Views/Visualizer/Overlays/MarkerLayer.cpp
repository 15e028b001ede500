/*
 * Turns the project's markers into positioned marks, paints them over the timeline and answers the
 * mouse on them. Painting, pressing and hovering each take a fresh Geometry and lay the marks out
 * anew from the inputs, so what is hit agrees with what is drawn. Marks are relative to the top
 * left of the marks area, which is the ruler's corner, while the popup and the lane separators use
 * the view's own coordinates. Mouse events come in through the application's event filter and are
 * swallowed just for a press on a boundary and what follows it. Measured widths, shaped labels and
 * fills outlive a paint and are dropped together when the inputs change.
 */
#include "Kadro2PanelUI/Views/Visualizer/Overlays/MarkerLayer.h"

#include "Kadro2PanelUI/Core/Timeline/MarkerTimecode.h"
#include "NorviEditorEngine/Views/Ink/RuleFill.h"
#include "NorviEditorEngine/Views/Timeline/MultiTrack/MultiTrackLayoutView.h"
#include "NorviEditorEngine/Views/Timeline/Panes/PaneContentHost.h"

#include "KadroShared/Core/Async/MainExecutor.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextOption>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <limits>

namespace kadro {

namespace editor = norvi::editor;

namespace {

QFont systemFont(double size, QFont::Weight weight) {
    QFont font = QApplication::font();
    font.setPointSizeF(size);
    font.setWeight(weight);
    return font;
}

// Changes its own copy, so the shared fonts passed in stay without kerning.
QFont kerned(QFont font, double kern) {
    font.setLetterSpacing(QFont::AbsoluteSpacing, kern);
    return font;
}

// A flag's key among the kept fills: a plate's is its width, never 0.
constexpr std::uint64_t flagShape = 0;

// The marks' texts are kerned by 0.2.
constexpr double markKern = 0.2;

const QFont& kernedChipFont() {
    static const QFont font = kerned(MarkerLayer::chipFont(), markKern);
    return font;
}

const QFont& kernedCommentFont() {
    static const QFont font = kerned(MarkerLayer::commentFont(), markKern);
    return font;
}

// One line into `rect`, cut with an ellipsis at the tail when it does not fit.
void drawTruncated(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, const QColor& colour) {
    painter.setFont(font);
    painter.setPen(colour);
    const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, rect.width());
    painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
}

// The weak pointer leads to a holder owned by the layer and expires with it, so a sleep that
// outlasts the layer closes nothing. Both arguments are taken by value to live in the coroutine's
// frame across the suspension. The delay is hoverCloseSeconds written in milliseconds, so the two
// have to change together.
asio::awaitable<void> closeLater(std::weak_ptr<MarkerLayer*> weak, std::shared_ptr<Clock> clock) {
    co_await clock->sleep(std::chrono::milliseconds(120));
    if (const auto self = weak.lock()) (*self)->closeHover();
}

} // namespace

const QFont& MarkerLayer::chipFont() {
    // Built on first use from the application's font at that moment; a later change of that font
    // does not reach it. The other fonts here are kept the same way.
    static const QFont font = systemFont(9, QFont::DemiBold);
    return font;
}
const QFont& MarkerLayer::commentFont() {
    static const QFont font = systemFont(9, QFont::Medium);
    return font;
}
const QFont& MarkerLayer::popupTitleFont() {
    static const QFont font = systemFont(11, QFont::DemiBold);
    return font;
}
const QFont& MarkerLayer::popupBodyFont() {
    static const QFont font = systemFont(11, QFont::Normal);
    return font;
}

// The kerning counts towards the width, so a text drawn with a kerned font must be measured with
// the same kern.
double MarkerLayer::measure(const QString& text, const QFont& font, double kern) {
    if (text.isEmpty()) return 0;
    return std::ceil(QFontMetricsF(kerned(font, kern)).horizontalAdvance(text));
}

// The key is the text alone, so one map must serve one font: chipWidths_ goes with chipFont() and
// commentWidths_ with commentFont(). The font comes in without kerning, which is added here.
double MarkerLayer::textWidth(std::unordered_map<std::string, double>& widths, const std::string& text, const QFont& font) {
    if (const auto found = widths.find(text); found != widths.end()) return found->second;
    return widths.emplace(text, measure(QString::fromStdString(text), font, markKern)).first->second;
}

QColor MarkerLayer::color(std::uint32_t argb) {
    // The top byte is the alpha, which QColor takes last: 0xDD3A3520 gives red 58, green 53, blue
    // 32 and alpha 221.
    return QColor(int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF), int(argb >> 24));
}

double MarkerLayer::lineHeight(const QFont& font) {
    const QFontMetricsF metrics(font);
    return std::ceil(metrics.ascent() + metrics.descent() + metrics.leading());
}

MarkerLayer::MarkerLayer(std::shared_ptr<Clock> clock, QWidget* parent)
    : LanesOverlay(parent), clock_(std::move(clock)) {}

MarkerLayer::~MarkerLayer() {
    // Detaching has to happen here, while this class's detached() can still be reached; from a
    // base destructor the call would no longer arrive at it, and a hand cursor could stay behind.
    detach();
}

// Any boundaries or comments already in `rest` are replaced by the split of `markers`. The
// callback is stored before adopt(), which returns early on equal inputs, so a new callback takes
// effect even when nothing else changed.
void MarkerLayer::update(const std::vector<Marker>& markers, Inputs rest, std::function<void(double)> onSeek) {
    auto [boundaries, comments] = TimelineMarkerLayout::split(markers);
    rest.boundaries = std::move(boundaries);
    rest.comments = std::move(comments);
    onSeek_ = std::move(onSeek);
    adopt(std::move(rest));
    attachIfNeeded();
}

void MarkerLayer::adopt(Inputs inputs) {
    // Equal inputs keep the caches and an open popup, so repeated updates with the same data cause
    // no repaint.
    if (inputs == inputs_) return;
    inputs_ = std::move(inputs);
    chipWidths_.clear();
    commentWidths_.clear();
    commentLabels_.clear();
    commentFills_.clear();
    // Qualified because this class's own update() hides the widget's repaint request.
    QWidget::update();
    // The popup may describe a marker that has gone or moved.
    closeHover();
}

void MarkerLayer::attached(bool looked) {
    if (looked) QWidget::update();
}

void MarkerLayer::detached() {
    hoverClose_.cancel();
    closePending_ = false;
    // The override cursor belongs to the whole application and would otherwise outlast the
    // overlay.
    setHand(false);
}

void MarkerLayer::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    scheduleHoverClose();
}

// None without a visible layout view. A value implies that lanesHost() and layoutView() are there,
// which the lines below rely on.
std::optional<MarkerLayer::Geometry> MarkerLayer::geometry() const {
    const auto visible = visibleLanes();
    if (!visible) return std::nullopt;
    Geometry g;
    g.visibleRect = *visible;
    // The distance from the content's origin to the viewport's left edge, both in this view: with
    // the viewport at 200 and the origin at -300, the offset is 500.
    g.scrollOffset = g.visibleRect.left() - mapFromGlobal(lanesHost()->mapContentToGlobal({0, 0})).x();
    g.layoutMinX = mapFromGlobal(layoutView()->mapToGlobal(QPointF(0, 0))).x();
    g.pointsPerSecond = inputs_.pointsPerSecond;
    g.sampleRate = inputs_.sampleRate;
    g.visibleWidth = g.visibleRect.width();
    g.rulerHeight = inputs_.rulerHeight;
    return g;
}

QRectF MarkerLayer::Geometry::marksArea() const {
    // The ruler is taken to lie directly above the lanes: with the lanes' top at 140 and a ruler
    // of 40, the area starts at 100, and a mark's y of 40 is the lanes' top.
    const double top = visibleRect.top() - rulerHeight;
    return QRectF(visibleRect.left(), top, visibleRect.width(), visibleRect.bottom() - top);
}

// A scroll along the lanes moves only the marks over them and the ruler; the separators through the
// track list move only with the rows.
void MarkerLayer::scrolled(const QRectF& visible) {
    // Compared before shownLanes_ is overwritten. An unchanged top and size mean that the lanes
    // moved sideways or not at all.
    const bool along = visible.top() == shownLanes_.top() && visible.size() == shownLanes_.size();
    shownLanes_ = visible;
    const auto g = geometry();
    if (along && g) QWidget::update(g->marksArea().toAlignedRect());
    else QWidget::update();
    // The popup is anchored to a mark's old place and may reach beyond the marks area, so closing
    // it asks for a full repaint of its own.
    closeHover();
}

double MarkerLayer::markerX(const Marker& marker, const Geometry& g) const {
    // Without a usable sample rate the marker is put at time 0, which avoids dividing by zero.
    if (g.sampleRate <= 0) return -g.scrollOffset;
    // For example, sample 576000 at 48000 Hz is 12 s; at 50 points per second that is 600, and an
    // offset of 500 leaves x at 100.
    return double(marker.positionSamples) / double(g.sampleRate) * g.pointsPerSecond - g.scrollOffset;
}

// Goes through the boundaries from left to right and gives a chip where the previous one leaves
// room, so it relies on them being in ascending position.
std::vector<TimelineMarkerLayout::BoundaryMark> MarkerLayer::boundaryMarks(const Geometry& g) const {
    std::vector<TimelineMarkerLayout::BoundaryMark> marks;
    double lastChipRight = -std::numeric_limits<double>::infinity();
    const auto& palette = TimelineMarkerLayout::boundaryPalette;
    for (std::size_t i = 0; i < inputs_.boundaries.size(); ++i) {
        const Marker& marker = inputs_.boundaries[i];
        const double x = markerX(marker, g);
        // The margin keeps marks that start a little off the left edge, as their chips may still
        // reach into view.
        if (x < -100 || x > g.visibleWidth + 100) continue;
        TimelineMarkerLayout::BoundaryMark mark;
        mark.marker = marker;
        mark.x = x;
        // Indexed by place among all the boundaries, skipped ones included, so a marker keeps its
        // colour while the timeline scrolls.
        mark.colorARGB = palette[i % palette.size()];
        mark.showsDivider = marker.positionSamples != 0;
        // A chip needs x at or past the last chip's right edge. With text 60 wide at x 100, the
        // chip runs from 104 to 176; a mark at 170 then gets none, and one at 180 gets its own
        // from 184. A mark without a chip leaves the edge where it was.
        if (x + 4 >= lastChipRight + 4) {
            mark.textWidth = std::min(140.0, textWidth(chipWidths_, marker.comment, chipFont()));
            mark.chip = QRectF(x + 4, 3, mark.textWidth + 12, 14);
            lastChipRight = mark.chip->right();
        }
        // As wide as the widest chip, 140 of text and 12 of padding, whether the chip is narrower
        // or left out. Neighbouring areas can therefore overlap, and the searches settle that by
        // going backwards.
        mark.hitRect = QRectF(x + 4, 3, 152, 14);
        marks.push_back(std::move(mark));
    }
    return marks;
}

std::vector<TimelineMarkerLayout::CommentMark> MarkerLayer::commentMarks(const Geometry& g) const {
    if (!inputs_.showsComments) return {};
    std::vector<TimelineMarkerLayout::CommentMark> marks;
    const double lh = lineHeight(commentFont()), ruler = g.rulerHeight;
    for (const Marker& marker : inputs_.comments) {
        const double x = markerX(marker, g);
        if (x < -100 || x > g.visibleWidth + 100) continue;
        TimelineMarkerLayout::CommentMark mark;
        mark.marker = marker;
        mark.x = x;
        // The tip comes last and rests on the ruler's lower edge; drawComments() uses it as the
        // flag's position.
        mark.triangle = {{x - 4, ruler - 7}, {x + 4, ruler - 7}, {x, ruler}};
        if (!marker.comment.empty()) {
            mark.textWidth = std::min(160.0, textWidth(commentWidths_, marker.comment, commentFont()));
            // Three points of padding on either side of the text, which starts at x + 7.
            mark.label = QRectF(x + 4, ruler - 8 - lh, mark.textWidth + 6, lh + 2);
        }
        // Covers the flag with some margin; the label past x + 6 takes no hover.
        mark.hitRect = QRectF(x - 6, ruler - 20, 12, 20);
        marks.push_back(std::move(mark));
    }
    return marks;
}

std::optional<QPointF> MarkerLayer::markerPoint(const QWidget& receiver, QPointF global, const Geometry& g) const {
    // Another window can lie over the same place on the screen, and its events are not meant for
    // the marks.
    if (receiver.window() != window()) return std::nullopt;
    const QPointF at = mapFromGlobal(global);
    const QRectF area(g.visibleRect.left(), g.visibleRect.top() - g.rulerHeight, g.visibleRect.width(),
                      g.visibleRect.height() + g.rulerHeight);
    if (!area.contains(at)) return std::nullopt;
    // The result is relative to the marks area, like the marks' hit rectangles.
    return at - area.topLeft();
}

MarkerLayer::Hover MarkerLayer::hover(const MarkerTooltip& tooltip, QPointF at, const Geometry& g) const {
    double w = 220;
    if (tooltip.style == MarkerTooltip::Style::boundary) {
        const double titleW = measure(QString::fromStdString(tooltip.title), popupTitleFont(), 0);
        const double detailW = measure(QString::fromStdString(tooltip.detail.value_or("")), popupBodyFont(), 0);
        // The title shares its line with the dot, which takes 14; 22 is the padding of both sides.
        // A title of 90 and a detail of 120 give 142, and longer texts stop at 260 and are cut
        // when drawn.
        w = std::min(std::ceil(std::max(titleW + 14, detailW) + 20 + 2), 260.0);
    }
    // QRect's right() is one less than its true edge, hence the 1. The left limit is applied
    // afterwards and so wins when the popup is wider than the view.
    double x = std::min(at.x() + g.visibleRect.left(), double(rect().right() + 1) - w - 4);
    x = std::max(x, double(rect().left()));
    return {tooltip, w, QPointF(x, at.y() + g.visibleRect.top() - g.rulerHeight)};
}

// An application-wide filter sees every object's events, some sent while the object is still being built
// or torn down: it looks at the object only for the mouse events it routes.
bool MarkerLayer::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        auto* receiver = qobject_cast<QWidget*>(watched);
        if (!receiver) return false;
        // The four types above are all delivered as QMouseEvent, so the cast holds. Returning true
        // keeps the event from its receiver.
        return routed_.decide(*receiver, *event, [&] { return handleMouse(*receiver, static_cast<QMouseEvent&>(*event)); });
    }
    default: return false;
    }
}

bool MarkerLayer::handleMouse(QWidget& receiver, QMouseEvent& event) {
    const bool left = event.button() == Qt::LeftButton;
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        if (!left || inputs_.boundaries.empty()) return false;
        const auto g = geometry();
        if (!g || !isOnLanes(receiver)) return false;
        const auto p = markerPoint(receiver, event.globalPosition(), *g);
        if (!p) return false;
        const auto marks = boundaryMarks(*g);
        // Later marks are painted over earlier ones, so the search runs from the last to find the
        // topmost.
        for (auto mark = marks.rbegin(); mark != marks.rend(); ++mark)
            if (mark->hitRect.contains(*p)) {
                // A copy, so inputs replaced before the release cannot leave it dangling.
                pressedBoundary_ = mark->marker;
                return true;
            }
        return false;
    }
    case QEvent::MouseButtonRelease: {
        // The release counts wherever the pointer is by then: once a boundary is pressed, dragging
        // away does not call off the seek.
        if (!left || !pressedBoundary_) return false;
        // Cleared before the callback runs, so a call that comes back into this layer finds no
        // press pending.
        const Marker pressed = *std::exchange(pressedBoundary_, std::nullopt);
        if (onSeek_) onSeek_(double(pressed.positionSamples) / double(std::max<std::int64_t>(inputs_.sampleRate, 1)));
        return true;
    }
    case QEvent::MouseMove:
        // A left drag never changes the hover. It is swallowed if it began on a boundary;
        // otherwise it goes on to the timeline.
        if (event.buttons() & Qt::LeftButton) return pressedBoundary_.has_value();
        updateHover(receiver, event);
        return false;
    default: return false;
    }
}

// Qt stacks override cursors, so a set must be matched by one restore. The early return on an
// unchanged state keeps the two balanced.
void MarkerLayer::setHand(bool hand) {
    if (hand == showsHand_) return;
    showsHand_ = hand;
    if (hand) QApplication::setOverrideCursor(Qt::PointingHandCursor);
    else QApplication::restoreOverrideCursor();
}

// Looks for a mark under the pointer, comments before boundaries, so a comment's popup wins where
// both lie there. Without a mark the popup stays until the delayed close.
void MarkerLayer::updateHover(QWidget& receiver, const QMouseEvent& event) {
    const auto g = geometry();
    const auto p = g && isOnLanes(receiver) ? markerPoint(receiver, event.globalPosition(), *g) : std::nullopt;
    if (!p) {
        setHand(false);
        scheduleHoverClose();
        return;
    }
    std::optional<Hover> next;
    const auto comments = commentMarks(*g);
    for (auto mark = comments.rbegin(); mark != comments.rend() && !next; ++mark)
        if (mark->hitRect.contains(*p)) {
            const auto tip = MarkerTooltip::comment(mark->marker, inputs_.startTimecode, inputs_.sampleRate, inputs_.frameRate);
            // The anchor is handed over in the marks area's coordinates; hover() moves it into the
            // view's and keeps it within the sides.
            next = hover(tip, {mark->hitRect.left(), mark->hitRect.bottom() + 2}, *g);
            setHand(false);
        }
    if (!next) {
        const auto boundaries = boundaryMarks(*g);
        for (auto mark = boundaries.rbegin(); mark != boundaries.rend() && !next; ++mark)
            if (mark->hitRect.contains(*p)) {
                MarkerTooltip tip;
                tip.style = MarkerTooltip::Style::boundary;
                tip.title = mark->marker.comment;
                tip.colorARGB = mark->colorARGB;
                tip.detail = "Start " + MarkerTimecode::string(mark->marker.positionSamples, inputs_.startTimecode,
                                                               inputs_.sampleRate, inputs_.frameRate);
                next = hover(tip, {mark->hitRect.left(), mark->hitRect.bottom() + 4}, *g);
                setHand(true);
            }
    }
    if (!next) {
        setHand(false);
        scheduleHoverClose();
        return;
    }
    // Back on a mark before the delay ran out, so the pending close must not take the popup away.
    hoverClose_.cancel();
    closePending_ = false;
    // Moves within one mark give an equal hover and need no repaint.
    if (hovered_ != next) {
        hovered_ = next;
        QWidget::update();
    }
}

void MarkerLayer::scheduleHoverClose() {
    // Moves off the marks keep arriving here; without the flag each would start the delay again,
    // and the popup would stay for as long as the pointer moved.
    if (!hovered_ || closePending_) return;
    closePending_ = true;
    hoverClose_ = spawn(MainExecutor::get(), closeLater(self_, clock_), "[Markers] close popup");
}

void MarkerLayer::closeHover() {
    // A pending close is dropped even when no popup is open, so it cannot fire later on a new one.
    hoverClose_.cancel();
    closePending_ = false;
    if (!hovered_) return;
    hovered_.reset();
    QWidget::update();
}

void MarkerLayer::paintEvent(QPaintEvent*) {
    const auto g = geometry();
    if (!g) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn before the clip and translation below, as the separators are in the view's coordinates
    // and reach left over the track list.
    drawBlockSeparators(painter, *g);
    painter.save();
    const QRectF area = g->marksArea();
    painter.setClipRect(area);
    painter.translate(area.topLeft());
    const auto boundaries = boundaryMarks(*g);
    const auto comments = commentMarks(*g);
    // The lines go first so that chips, flags and labels lie over them.
    drawLines(painter, boundaries, comments, area.height());
    drawBoundaries(painter, boundaries);
    drawComments(painter, comments);
    painter.restore();
    // After the restore, because the popup's anchor is in the view's coordinates and the popup may
    // extend past the marks area.
    if (hovered_) drawPopup(painter, *hovered_);
}

void MarkerLayer::drawBlockSeparators(QPainter& painter, const Geometry& g) const {
    const auto starts = TimelineMarkerLayout::blockStarts(inputs_.laneSourceNames);
    if (starts.empty() || !layoutView()) return;
    painter.save();
    // From the layout view's left edge to the lanes' right, without the ruler, so rows scrolled
    // out of sight draw nothing over it.
    const QRectF clip(g.layoutMinX, g.visibleRect.top(), g.visibleRect.right() - g.layoutMinX, g.visibleRect.height());
    painter.setClipRect(clip);
    const auto& host = *lanesHost();
    for (const std::int64_t lane : starts) {
        // Takes all lanes to be equally high: lane 3 at 68 points starts at 204 in the content,
        // which the host then maps to the screen.
        const double y = mapFromGlobal(host.mapContentToGlobal({0, double(lane) * inputs_.laneHeight})).y();
        painter.fillRect(QRectF(clip.left(), y - 0.5, clip.width(), 1), QColor::fromRgbF(1, 1, 1, 0.18f));
    }
    painter.restore();
}

// The lines down the lanes, boundaries under comments, in one fill: they start below the ruler, clear
// of the chips, flags and labels.
void MarkerLayer::drawLines(QPainter& painter, const std::vector<TimelineMarkerLayout::BoundaryMark>& boundaries,
                            const std::vector<TimelineMarkerLayout::CommentMark>& comments, double height) const {
    std::vector<editor::Rule> lines;
    for (const auto& mark : boundaries) {
        if (!mark.showsDivider) continue;
        QColor line = color(mark.colorARGB);
        line.setAlpha(90);
        lines.push_back({mark.x - 0.5, 1, line});
    }
    QColor yellow = color(commentYellow);
    yellow.setAlpha(120);
    for (const auto& mark : comments) lines.push_back({mark.x - 0.5, 1, yellow});
    // The maximum keeps the lower end from rising above the upper one when the area is shorter
    // than the ruler.
    editor::fillRules(painter, inputs_.rulerHeight, std::max(height, inputs_.rulerHeight), lines);
}

void MarkerLayer::drawBoundaries(QPainter& painter, const std::vector<TimelineMarkerLayout::BoundaryMark>& marks) const {
    const double lh = lineHeight(chipFont());
    for (const auto& mark : marks) {
        const QColor c = color(mark.colorARGB);
        // A boundary crowded out of its chip still shows as a small tick at the ruler's top.
        if (!mark.chip) {
            painter.fillRect(QRectF(mark.x - 1, 3, 2, 5), c);
            continue;
        }
        QPainterPath chip;
        // Inset by half the pen's width, so the outline stays within the chip's rectangle.
        chip.addRoundedRect(mark.chip->adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        painter.fillPath(chip, color(chipBackground));
        painter.strokePath(chip, QPen(c, 1));
        // Six points of padding on the left, centred in height. The extra point of width leaves
        // room for rounding, so a text that fits is not cut; one measured above 140 gets an
        // ellipsis.
        const QRectF text(mark.chip->left() + 6, mark.chip->top() + (mark.chip->height() - lh) / 2, mark.textWidth + 1, lh);
        drawTruncated(painter, text, QString::fromStdString(mark.marker.comment), kernedChipFont(), c);
    }
}

void MarkerLayer::drawComments(QPainter& painter, const std::vector<TimelineMarkerLayout::CommentMark>& marks) const {
    const QColor yellow = color(commentYellow);
    const QColor plate = color(commentLabelBackground);
    for (const auto& mark : marks) {
        // Measured from the tip, the three corners are the same for all flags, so one key serves
        // them all.
        commentFills_.fill(
            painter, flagShape, mark.triangle[2],
            [&mark] {
                QPainterPath flag;
                flag.moveTo(mark.triangle[0]);
                flag.lineTo(mark.triangle[1]);
                flag.lineTo(mark.triangle[2]);
                flag.closeSubpath();
                return flag;
            },
            yellow);
        if (!mark.label) continue;
        // A plate is known by its width; its height is the font's, kept while the inputs last.
        commentFills_.fill(
            painter, std::bit_cast<std::uint64_t>(mark.label->width()), mark.label->topLeft(),
            [&mark] {
                QPainterPath label;
                label.addRoundedRect(*mark.label, 2, 2);
                return label;
            },
            plate);
        painter.save();
        // Cuts a text wider than 160 at the label without an ellipsis. Intersecting keeps the
        // marks area's clip in force, which a plain replacement would lift.
        painter.setClipRect(QRectF(mark.x + 7, mark.label->top(), mark.textWidth, mark.label->height()), Qt::IntersectClip);
        painter.setFont(kernedCommentFont());
        painter.setPen(yellow);
        commentLabels_.draw(
            painter, QRectF(mark.x + 7, mark.label->top() + 1, mark.textWidth + 40, mark.label->height()),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, QString::fromStdString(mark.marker.comment));
        painter.restore();
    }
}

double MarkerLayer::popupLabelColumn(const MarkerTooltip& tooltip) {
    double widest = 0;
    for (const auto& row : tooltip.rows)
        widest = std::max(widest, measure(QString::fromStdString(row.label), popupBodyFont(), 0));
    // Labels up to 62 wide keep the column at 70; one of 80 widens it to 88, leaving a gap of 8
    // before the value.
    return std::max(70.0, widest + 8);
}

// Measures the contents first, because the shadow and background need the full height before any
// text goes on top. The padding is 11 on all sides, which is why the content width is 22 less than
// the popup's.
void MarkerLayer::drawPopup(QPainter& painter, const Hover& hover) const {
    const auto& tip = hover.tooltip;
    const bool comment = tip.style == MarkerTooltip::Style::comment;
    const double w = hover.width, cw = w - 22;
    const double tlh = lineHeight(popupTitleFont()), header = std::max(tlh, 8.0), blh = lineHeight(popupBodyFont());
    const QFontMetricsF body(popupBodyFont());
    const double labels = popupLabelColumn(tip);
    std::vector<double> rowHeights;
    for (const auto& row : tip.rows) {
        // Wrapped at the width the value is later drawn in, with a height too large to limit it.
        // The two widths must stay equal or the rows would no longer fit their texts.
        const QRectF bound = body.boundingRect(QRectF(0, 0, cw - labels, 1e6), Qt::TextWordWrap, QString::fromStdString(row.value));
        rowHeights.push_back(std::max(blh, std::ceil(bound.height())) + 4);
    }
    // A boundary has one detail line below a gap of 4, so with title and body lines of 14 the
    // popup is 14 + 22 + 18 = 54 high. A comment has a gap of 6 and then its rows.
    double bodyHeight = blh + 4;
    if (comment) {
        bodyHeight = 6;
        for (const double h : rowHeights) bodyHeight += h;
    }
    const QRectF popup(hover.anchor, QSizeF(w, header + 11 + 11 + bodyHeight));
    const QColor c = color(tip.colorARGB);
    QPainterPath background;
    background.addRoundedRect(popup.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    // Three fills, grown by 6, 4 and 2 points a side with alpha 20 each, overlap and so darken
    // towards the popup. They must precede the background, which covers their middle.
    for (int spread = 12; spread > 0; spread -= 4) { // a soft shadow, 4 points below
        QPainterPath shade;
        shade.addRoundedRect(popup.translated(0, 4).adjusted(-spread / 2.0, -spread / 2.0, spread / 2.0, spread / 2.0), 8 + spread / 2.0,
                             8 + spread / 2.0);
        painter.fillPath(shade, QColor(0, 0, 0, 120 / 6));
    }
    painter.fillPath(background, color(popupBackground));
    QColor edge = c;
    edge.setAlpha(comment ? 40 : 60);
    painter.strokePath(background, QPen(edge, 1));
    painter.setPen(Qt::NoPen);
    painter.setBrush(c);
    // The dot is 8 points across and centred on the title's line.
    painter.drawEllipse(QRectF(popup.left() + 11, popup.top() + 11 + (tlh - 8) / 2, 8, 8));
    drawTruncated(painter, QRectF(popup.left() + 25, popup.top() + 11, cw - 14, tlh), QString::fromStdString(tip.title),
                  popupTitleFont(), c);
    if (!comment) {
        drawTruncated(painter, QRectF(popup.left() + 11, popup.top() + 11 + header + 4, cw, blh),
                      QString::fromStdString(tip.detail.value_or("")), popupBodyFont(), QColor::fromRgbF(1, 1, 1, 0.54f));
        return;
    }
    double y = popup.top() + 11 + header + 6;
    painter.setFont(popupBodyFont());
    for (std::size_t i = 0; i < tip.rows.size(); ++i) {
        painter.setPen(QColor::fromRgbF(1, 1, 1, 0.38f));
        painter.drawText(QRectF(popup.left() + 11, y + 2, labels, blh), Qt::AlignLeft | Qt::AlignTop,
                         QString::fromStdString(tip.rows[i].label));
        painter.setPen(QColor::fromRgbF(1, 1, 1, 0.7f));
        painter.drawText(QRectF(popup.left() + 11 + labels, y + 2, cw - labels, rowHeights[i] - 4), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                         QString::fromStdString(tip.rows[i].value));
        // The row's height already includes 4 points of spacing, split above and below by the
        // offset of 2.
        y += rowHeights[i];
    }
}

} // namespace kadro
