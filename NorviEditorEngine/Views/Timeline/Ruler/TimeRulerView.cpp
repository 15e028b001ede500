/*
 * Draws the time scale, range selection and markers in content points and turns mouse input into
 * seek, range and rename callbacks. Setters compare the pushed value with the held one and
 * schedule a repaint only on a change. Mouse events add the left edge of `visible_` to the widget
 * position, so press, drag and release work in the same content x as the painters. A press records
 * what it hit, a drag previews, and the release commits and clears that record. Gestures leave the
 * selection and markers untouched here: callbacks report the result, and new values come in
 * through the setters.
 */
#include "NorviEditorEngine/Views/Timeline/Ruler/TimeRulerView.h"

#include "NorviEditorEngine/Models/Timeline/TimeRuler.h"
#include "NorviEditorEngine/Views/Ink/EditorInk.h"
#include "NorviEditorEngine/Views/Ink/FixedFont.h"
#include "NorviEditorEngine/Views/Timeline/PushedValue.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace norvi::editor {

namespace {

// max(0, v), with 0 for anything that is not at least 0 (NaN included).
double nonNegative(double v) {
    return v >= 0 ? v : 0;
}

QFont labelFont(QFont::Weight weight) {
    return FixedFont::points(9, weight);
}

const QColor markerYellow = QColor(255, 204, 0);

} // namespace

QColor TimeRulerAppearance::background(bool dark) {
    return EditorInk::surface(dark);
}
QColor TimeRulerAppearance::separator(bool dark) {
    return EditorInk::hairline(dark);
}

TimeRulerView::TimeRulerView(QWidget* parent) : QWidget(parent) {
    // Qt no longer clears the background with this attribute, so paintEvent has to fill the whole
    // widget on every path.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName("Timeline ruler");
    setAccessibleDescription(accessibilityValue());
    // Moves must arrive with no button held, or the resize cursor could not appear on hover.
    setMouseTracking(true);
}

void TimeRulerView::redraw() {
    update();
}

void TimeRulerView::setPointsPerSecond(double value) {
    if (!pushedValueDiffers(pointsPerSecond_, value)) return;
    pointsPerSecond_ = value;
    redraw();
}

void TimeRulerView::setTotalDuration(double value) {
    if (!pushedValueDiffers(totalDuration_, value)) return;
    totalDuration_ = value;
    redraw();
}

void TimeRulerView::setSelection(std::optional<TimeRange> value) {
    // When both sides agree on having a value and `value` is set, `selection_` is set too, which
    // makes the dereferences below valid. Two empty selections are the same; a NaN endpoint counts
    // as a change on every push.
    const bool same = selection_.has_value() == value.has_value() &&
                      (!value || (!pushedValueDiffers(selection_->start, value->start) &&
                                  !pushedValueDiffers(selection_->end, value->end)));
    if (same) return;
    selection_ = value;
    redraw();
}

void TimeRulerView::setMarkers(std::vector<Marker> value) {
    if (value == markers_) return;
    markers_ = std::move(value);
    redraw();
}

void TimeRulerView::setGridMode(MultiTrackEngine::GridMode value) {
    if (value == gridMode_) return;
    gridMode_ = value;
    // The accessible description is derived from grid mode and tempo, so both setters have to
    // refresh it along with the drawing.
    setAccessibleDescription(accessibilityValue());
    redraw();
}

void TimeRulerView::setTempo(const Tempo& value) {
    if (value == tempo_) return;
    tempo_ = value;
    setAccessibleDescription(accessibilityValue());
    redraw();
}

void TimeRulerView::setVisibleRect(const QRectF& visible) {
    if (visible == visible_) return;
    visible_ = visible;
    redraw();
}

QString TimeRulerView::accessibilityValue() const {
    if (gridMode_ != MultiTrackEngine::GridMode::musical) return "Minutes and seconds";
    // The spoken tempo is rounded to a whole number: 119.6 reads as 120.
    return QString("Bars and beats, Tempo %1 BPM").arg(std::llround(tempo_.bpm()));
}

std::optional<Marker> TimeRulerView::markerNear(double x) const {
    std::optional<Marker> best;
    double bestDistance = 0;
    for (const Marker& marker : markers_) {
        const double d = std::abs(marker.time * pointsPerSecond_ - x);
        // At 100 points per second a marker at 2 s sits at x 200, so 205 hits it and 207 does not.
        // The strict comparison lets the earlier marker in the list win a tie.
        if (d <= markerHitTolerance && (!best || d < bestDistance)) {
            best = marker;
            bestDistance = d;
        }
    }
    return best;
}

std::optional<TimeRulerView::Edge> TimeRulerView::selectionEdgeNear(double x) const {
    // An empty or reversed range has no edges to grab.
    if (!selection_ || selection_->end <= selection_->start || pointsPerSecond_ <= 0) return std::nullopt;
    const double dS = std::abs(x - selection_->start * pointsPerSecond_);
    const double dE = std::abs(x - selection_->end * pointsPerSecond_);
    if (std::min(dS, dE) > selectionEdgeTolerance) return std::nullopt;
    // On a narrow selection both edges can be within reach, and the nearer one wins, the start on
    // a tie. With edges at 100 and 105, x 102 is 2 from the start and 3 from the end, so it grabs
    // the start.
    return dE >= dS ? Edge::start : Edge::end;
}

double TimeRulerView::timeAt(double x) const {
    // Positions left of the ruler's origin give 0, so a drag past the left end reports time 0 and
    // not a negative one.
    return nonNegative(x / pointsPerSecond_);
}

void TimeRulerView::press(double x, int clickCount) {
    // Qt delivers a press and release before the double click, so the first click on a marker has
    // already sought to it. Clearing the gesture state here makes the release that follows do
    // nothing. A double click away from markers carries on as an ordinary press.
    if (clickCount == 2)
        if (const auto marker = markerNear(x)) {
            if (onRenameMarker) onRenameMarker(marker->id);
            pressStartX_.reset();
            pressedMarker_.reset();
            resizingAnchorTime_.reset();
            return;
        }
    pressStartX_ = x;
    didDrag_ = false;
    if (const auto edge = selectionEdgeNear(x)) {
        // The edge opposite the grabbed one becomes the fixed anchor. Its time is copied at the
        // press, so selection updates pushed in during the drag cannot move it. An edge takes
        // precedence over a marker at the same place.
        resizingAnchorTime_ = *edge == Edge::start ? selection_->end : selection_->start;
        pressedMarker_.reset();
    } else {
        resizingAnchorTime_.reset();
        pressedMarker_ = markerNear(x);
    }
}

void TimeRulerView::drag(double x) {
    if (!pressStartX_) return;
    if (resizingAnchorTime_) {
        didDrag_ = true;
        // The anchor comes first, so the pair is not sorted: grabbing the start of 2 to 5 s and
        // dragging to 3 s reports (5, 3).
        if (onSelectRangePreview) onSelectRangePreview(*resizingAnchorTime_, timeAt(x));
        return;
    }
    // Travel of up to 3 points still counts as a click. Once exceeded, the flag stays set, so
    // returning to the press point does not turn the drag back into a click.
    if (std::abs(x - *pressStartX_) > 3) didDrag_ = true;
    if (didDrag_ && onSelectRangePreview) onSelectRangePreview(timeAt(*pressStartX_), timeAt(x));
}

void TimeRulerView::release(double x) {
    // No press is on record after a rename or when the press was refused for lack of a scale.
    if (!pressStartX_) return;
    if (resizingAnchorTime_) {
        if (onSelectRange) onSelectRange(*resizingAnchorTime_, timeAt(x));
    } else if (didDrag_) {
        if (onSelectRange) onSelectRange(timeAt(*pressStartX_), timeAt(x));
    } else if (pressedMarker_) {
        // Uses the marker's stored time, not the pointer's, which may be up to the hit tolerance
        // away.
        if (onSeek) onSeek(pressedMarker_->time);
    } else if (onSeek) {
        // A click seeks to where it was pressed; the small travel before the release is ignored.
        onSeek(timeAt(*pressStartX_));
    }
    pressStartX_.reset();
    pressedMarker_.reset();
    resizingAnchorTime_.reset();
}

void TimeRulerView::refreshCursor(double x) {
    // Edges are offered only while nothing is pressed. During a resize the anchor keeps the
    // cursor, even if the pointer strays from the edge.
    const bool onEdge = !pressStartX_ && selectionEdgeNear(x).has_value();
    if (onEdge || resizingAnchorTime_)
        setCursor(Qt::SizeHorCursor);
    else
        unsetCursor();
}

void TimeRulerView::mousePressEvent(QMouseEvent* event) {
    // Without a positive scale an x has no time, so no gesture begins.
    if (pointsPerSecond_ <= 0) return QWidget::mousePressEvent(event);
    press(event->position().x() + visible_.left(), 1);
}

void TimeRulerView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (pointsPerSecond_ <= 0) return QWidget::mouseDoubleClickEvent(event);
    press(event->position().x() + visible_.left(), 2);
}

void TimeRulerView::mouseMoveEvent(QMouseEvent* event) {
    const double x = event->position().x() + visible_.left();
    if (event->buttons() & Qt::LeftButton) drag(x);
    refreshCursor(x);
}

void TimeRulerView::mouseReleaseEvent(QMouseEvent* event) {
    release(event->position().x() + visible_.left());
}

void TimeRulerView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool dark = EditorInk::isDark(*this);
    painter.fillRect(rect(), TimeRulerAppearance::background(dark));
    if (pointsPerSecond_ <= 0 || visible_.width() < 1) return;
    // From here on painting uses content x, the same as seconds × points per second. The selection
    // goes down first and the markers last, so ticks and labels stay above the wash and markers
    // above everything.
    painter.translate(-visible_.left(), 0);
    paintSelection(painter);
    painter.fillRect(QRectF(visible_.left(), height() - 1, visible_.width(), 1),
                     TimeRulerAppearance::separator(dark));
    if (gridMode_ == MultiTrackEngine::GridMode::musical)
        paintMusicalScale(painter);
    else
        paintSecondsScale(painter);
    paintMarkers(painter);
}

void TimeRulerView::paintSelection(QPainter& painter) const {
    if (!selection_ || selection_->end - selection_->start <= 0) return;
    const double x = selection_->start * pointsPerSecond_;
    const double w = (selection_->end - selection_->start) * pointsPerSecond_;
    QColor accent = palette().color(QPalette::Highlight);
    QColor wash = accent;
    wash.setAlphaF(0.25f);
    painter.fillRect(QRectF(x, 0, w, height()), wash);
    // Each edge bar is 3 points wide and centred on its boundary, hence the 1.5 offset.
    painter.fillRect(QRectF(x - 1.5, 0, 3, height()), accent);
    painter.fillRect(QRectF(x + w - 1.5, 0, 3, height()), accent);
}

void TimeRulerView::paintSecondsScale(QPainter& painter) const {
    // The scale runs on past the content when the viewport does: with 10 s of content, 100 points
    // per second and a right edge at 1500, it ends at 15 s.
    const double end = std::max(totalDuration_, visible_.right() / pointsPerSecond_);
    QPainterPath ticks;
    painter.setFont(labelFont(QFont::Medium));
    const QColor label = palette().color(QPalette::PlaceholderText);
    painter.setPen(label);
    for (const auto& tick : TimeRuler::ticks(visible_.left(), visible_.width(), pointsPerSecond_, end, 80)) {
        // Ticks stand on the separator row: in a widget 24 high, a bar tick covers y 14 to 23.
        // They are collected in one path and filled together after the labels.
        ticks.addRect(QRectF(tick.x, height() - 1 - barTickLength, 1, barTickLength));
        labels_.draw(painter, QRectF(tick.x + 1 + labelGap, labelTopInset, 200, 14),
                     Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(tick.label));
    }
    painter.fillPath(ticks, label);
}

void TimeRulerView::paintMusicalScale(QPainter& painter) const {
    QPainterPath bars, beats;
    const QColor major = palette().color(QPalette::PlaceholderText);
    QColor minor = major;
    minor.setAlphaF(major.alphaF() * 0.6f);
    const QFont majorFont = labelFont(QFont::Medium), minorFont = labelFont(QFont::Normal);
    for (const auto& tick :
         TimeRuler::musicalTicks(visible_.left(), visible_.width(), pointsPerSecond_, tempo_, 56)) {
        const double length = tick.isBar ? barTickLength : beatTickLength;
        (tick.isBar ? bars : beats).addRect(QRectF(tick.x, height() - 1 - length, 1, length));
        painter.setFont(tick.isBar ? majorFont : minorFont);
        painter.setPen(tick.isBar ? major : minor);
        labels_.draw(painter, QRectF(tick.x + 1 + labelGap, labelTopInset, 200, 14),
                     Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(tick.label));
    }
    painter.fillPath(bars, major);
    painter.fillPath(beats, minor);
}

void TimeRulerView::paintMarkers(QPainter& painter) const {
    const QFont font = labelFont(QFont::Medium);
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    for (const Marker& marker : markers_) {
        const double x = marker.time * pointsPerSecond_;
        // The wider margin on the left keeps a marker whose line has just scrolled out, because
        // its flag and name extend to the right of the line.
        if (x < visible_.left() - 60 || x > visible_.right() + 1) continue;
        painter.fillRect(QRectF(x, 0, 1, height()), markerYellow);
        QPainterPath flag;
        flag.moveTo(x, 0);
        flag.lineTo(x + 7, 0);
        flag.lineTo(x, 7);
        flag.closeSubpath();
        painter.fillPath(flag, markerYellow);
        if (marker.name.empty()) continue;
        const QString name = QString::fromStdString(marker.name);
        QColor capsule = markerYellow;
        capsule.setAlphaF(0.9f);
        QPainterPath chip;
        // The chip is 6 points wider than the name, and the text starts 3 points inside it,
        // leaving equal space on both sides.
        chip.addRoundedRect(QRectF(x + 8, 1, metrics.horizontalAdvance(name) + 6, 13), 2, 2);
        painter.fillPath(chip, capsule);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(x + 11, 2, metrics.horizontalAdvance(name) + 2, 12),
                         Qt::AlignLeft | Qt::AlignTop, name);
    }
}

} // namespace norvi::editor
