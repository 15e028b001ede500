/*
 * Lays out and paints the lane background, the row hairlines and the vertical time rules. Setters
 * store a value, mark the rows or the lines dirty and ask for a repaint; the layout itself waits
 * until rowLines or lines is next called, as paintEvent does. inputsVersion_ goes up with input
 * changes other than scrolling, and a change of size leaves it alone.
 */
#include "NorviEditorEngine/Views/Timeline/Grid/GridlineView.h"

#include "NorviEditorEngine/Models/Timeline/TimeRuler.h"
#include "NorviEditorEngine/Views/Ink/RuleFill.h"
#include "NorviEditorEngine/Views/Timeline/PushedValue.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace norvi::editor {

namespace {

using Rung = EditorInk::GridRung;

} // namespace

GridlineView::GridlineView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
}

// A value that pushedValueDiffers treats as unchanged leaves the field, the flag and the version
// alone and asks for no repaint.
template <class T> void GridlineView::store(T& field, const T& value, bool& dirty) {
    if (!pushedValueDiffers(field, value)) return;
    field = value;
    dirty = true;
    ++inputsVersion_;
    update();
}

void GridlineView::setRole(Role role) {
    if (role == role_) return;
    role_ = role;
    markBands();
    markLines();
}

void GridlineView::setPointsPerSecond(double value) {
    store(pointsPerSecond_, value, linesDirty_);
}
// A scroll moves the lines without changing them.
void GridlineView::setContentOffsetX(double value) {
    // store raises the version, so it is put back afterwards. The lines still become dirty,
    // because their x positions include the offset.
    const auto version = inputsVersion_;
    store(contentOffsetX_, value, linesDirty_);
    inputsVersion_ = version;
}
void GridlineView::setContentOffsetY(double value) {
    const auto version = inputsVersion_;
    store(contentOffsetY_, value, bandsDirty_);
    inputsVersion_ = version;
}
void GridlineView::setRowHeight(double value) {
    store(rowHeight_, value, bandsDirty_);
}
void GridlineView::setSnapInterval(double value) {
    store(snapInterval_, value, linesDirty_);
}
void GridlineView::setGridMode(MultiTrackEngine::GridMode mode) {
    store(gridMode_, mode, linesDirty_);
}
void GridlineView::setTempo(const Tempo& tempo) {
    store(tempo_, tempo, linesDirty_);
}

void GridlineView::setGridDivision(GridDivision division) {
    if (division == gridDivision_) return;
    gridDivision_ = division;
    markLines();
}

void GridlineView::markBands() {
    bandsDirty_ = true;
    ++inputsVersion_;
    update();
}

void GridlineView::markLines() {
    linesDirty_ = true;
    ++inputsVersion_;
    update();
}

void GridlineView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    update();
}

void GridlineView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) update(); // colours are resolved at each paint
}

// The size is compared when the layout is read, so rowLines and lines match the current size even
// before a resize event arrives.
void GridlineView::noteSize() {
    if (size() == laidOutSize_) return;
    laidOutSize_ = size();
    bandsDirty_ = linesDirty_ = true;
}

const std::vector<double>& GridlineView::rowLines() {
    noteSize();
    if (bandsDirty_) layoutRows();
    bandsDirty_ = false;
    return rows_;
}

const std::vector<GridlineView::GridLine>& GridlineView::lines() {
    noteSize();
    if (linesDirty_) layoutVerticalLines();
    linesDirty_ = false;
    return lines_;
}

void GridlineView::layoutRows() {
    rows_.clear();
    if (!showsBackground()) return;
    // With rows of 50, an offset of 120 and a height of 200, r runs from floor(2.4) = 2 to
    // ceil(6.4) = 7. Row 2 gets its rule at 100 - 120 + 50 - 1 = 29, the last unit of that row.
    const long first = std::max(0L, long(std::floor(contentOffsetY_ / rowHeight_)));
    const long last = long(std::ceil((contentOffsetY_ + height()) / rowHeight_));
    for (long r = first; r <= last; ++r)
        rows_.push_back(double(r) * rowHeight_ - contentOffsetY_ + rowHeight_ - 1);
}

void GridlineView::layoutVerticalLines() {
    lines_.clear();
    if (width() < 1 || height() < 1 || pointsPerSecond_ <= 0 || role_ != Role::gridOverClips) return;
    if (gridMode_ == MultiTrackEngine::GridMode::musical) {
        appendMusicalSubGrid();
        appendMusicalBars();
    } else {
        appendSecondsGrid();
    }
}

// The least spacing for seconds lines and subdivisions: 4 up to a width of 960, then growing with
// it, so 8 at 1920. This holds them to about 240 steps across the view.
double GridlineView::denseLimit() const {
    return std::max(4.0, width() / 240.0);
}

// Visits only the multiples of step inside the view, and no negative index. With a step of 50, an
// offset of 120 and a width of 200, i runs from 3 to 6, at x 30, 80, 130 and 180. The negated test
// turns away NaN as well as zero and negative steps.
template <class Rung> void GridlineView::appendEveryRung(double step, Rung rungOf) {
    if (!(step > 0)) return;
    const long first = std::max(0L, long(std::ceil(contentOffsetX_ / step)));
    const long last = long(std::floor((contentOffsetX_ + width()) / step));
    for (long i = first; i <= last; ++i)
        if (const auto rung = rungOf(i)) lines_.push_back({double(i) * step - contentOffsetX_, *rung});
}

template <class Keep> void GridlineView::appendEvery(double step, Rung rung, Keep keep) {
    appendEveryRung(step, [&](long i) { return keep(i) ? std::optional<Rung>(rung) : std::nullopt; });
}

void GridlineView::appendSecondsGrid() {
    if (snapInterval_ <= 0) return;
    const double step = snapInterval_ * pointsPerSecond_;
    if (step < denseLimit()) return;
    // q is the number of snap intervals in one ruler step: 1 s over 0.25 s gives 4, so every
    // fourth line is a bar. A ratio that is not whole, such as 2.5, sets period to 0 and makes all
    // lines beats; the test for period > 0 comes first to avoid a modulo by zero. Up to 1.001
    // every line is a bar.
    const double q = TimeRuler::step(pointsPerSecond_, 80) / snapInterval_;
    long period = 1;
    if (q > 1.001) {
        const double n = std::round(q);
        period = std::abs(q - n) < 0.001 ? long(n) : 0;
    }
    appendEveryRung(step, [&](long i) {
        return std::optional<Rung>(period > 0 && i % period == 0 ? Rung::bar : Rung::beat);
    });
}

void GridlineView::appendMusicalSubGrid() {
    const double quarter = 60 / tempo_.bpm() * pointsPerSecond_;
    if (quarter <= 0) return;
    const double perTick = quarter / Tempo::ticksPerQuarter;
    const long d = gridDivision_.cellTicks(Tempo::ticksPerQuarter);
    // For 4/4 this gives beats of 480 and bars of 1920 ticks, for 6/8 beats of 240 and bars of
    // 1440.
    const long b = 1920 / tempo_.signature().noteValue();
    const long bar = tempo_.signature().beats() * b;
    // Each rung skips the positions that a coarser one covers, so no position is listed twice:
    // with d = 120 and b = 480, every fourth cell is left to the beats. Cells of a beat or longer
    // take the beat rung themselves.
    if (d < b) {
        if (d * perTick >= denseLimit() && d > 0)
            appendEvery(double(d) * perTick, Rung::subdivision, [&](long i) { return (d * i) % b != 0; });
        if (b * perTick >= 8)
            appendEvery(double(b) * perTick, Rung::beat, [&](long i) { return (b * i) % bar != 0; });
    } else if (d * perTick >= 8 && d > 0) {
        appendEvery(double(d) * perTick, Rung::beat, [&](long i) { return (d * i) % bar != 0; });
    }
}

void GridlineView::appendMusicalBars() {
    const TimeSignature& signature = tempo_.signature();
    // Beats times quarters per beat times seconds per quarter: 6/8 at 120 bpm lasts 6 * 0.5 * 0.5
    // = 1.5 s, or 150 points at 100 points per second.
    const double step =
        signature.beats() * (4.0 / signature.noteValue()) * (60 / tempo_.bpm()) * pointsPerSecond_;
    if (step < 8) return;
    appendEvery(step, Rung::bar, [](long) { return true; });
}

void GridlineView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setClipRect(event->rect()); // a strip that scrolled in fills only its own rules
    const bool dark = EditorInk::isDark(*this);
    // The background goes down first, as it fills the whole view and would cover the hairlines and
    // rules.
    if (showsBackground()) painter.fillRect(rect(), EditorInk::laneBand(dark));
    const QColor hairline = EditorInk::hairline(dark);
    for (double y : rowLines())
        painter.fillRect(QRectF(0, y, width(), 1), hairline);
    std::vector<Rule> rules;
    for (const GridLine& line : lines()) rules.push_back({line.x, 1, EditorInk::grid(line.rung, dark)});
    fillRules(painter, 0, height(), rules);
}

} // namespace norvi::editor
