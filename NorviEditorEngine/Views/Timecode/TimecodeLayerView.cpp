/*
 * Paints a running time as rolling digit cells and drives its own refresh. Setters that change the
 * cell layout call rebuild, which makes fresh cells, and then render, which fills them from the
 * time closure. While playing, the driver calls tick, which either renders again or only repaints
 * rolls under way. Painting reads the cells and the clock but not the time closure, so a repaint
 * alone does not advance the time shown.
 */
#include "NorviEditorEngine/Views/Timecode/TimecodeLayerView.h"

#include "KadroShared/Core/Async/ContinuousClock.h"
#include "KadroShared/Core/Async/MainExecutor.h"
#include "NorviEditorEngine/Views/Ink/FixedFont.h"
#include "NorviEditorEngine/Views/Playhead/TimerPlayheadDriver.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPointer>

#include <chrono>
#include <cmath>

namespace norvi::editor {

namespace {

// A negative digit in a cell is written as 0, the same as paintCell draws it.
std::string digits(const std::vector<DigitColumn>& cells) {
    std::string out;
    for (const DigitColumn& cell : cells)
        out += char('0' + std::max(cell.current().digit, 0));
    return out;
}

// Stops at the shorter of the two lists, so a difference in size leaves the surplus alone instead
// of reading past the end.
void assignDigits(std::vector<DigitColumn>& cells, const std::vector<int>& values, bool animated, double now) {
    for (std::size_t i = 0; i < std::min(cells.size(), values.size()); ++i)
        cells[i].set(values[i], animated, now);
}

} // namespace

TimecodeLayerView::TimecodeLayerView(QWidget* parent, std::shared_ptr<kadro::Clock> clock)
    : QWidget(parent), clock_(clock ? std::move(clock) : kadro::ContinuousClock::shared()),
      color_(palette().color(QPalette::WindowText)), font_(FixedFont::pixels(18)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The factory captures the shared clock and not this, so it keeps the clock alive by itself
    // and the driver is timed by the same source as the rolls.
    makeDriver = [clock = clock_](QWidget* view, float fps) {
        return makePlayheadDriver(view, fps, kadro::MainExecutor::get(), clock);
    };
    // The time closure still returns 0 here, so the first cells are counted for a time of zero.
    rebuild();
}

TimecodeLayerView::~TimecodeLayerView() = default;

double TimecodeLayerView::now() const {
    return std::chrono::duration<double>(clock_->now()).count();
}

void TimecodeLayerView::setFormat(TimecodeFormat format) {
    if (format == configuration_.format) return;
    configuration_.format = format;
    rebuild();
    render(false);
}

void TimecodeLayerView::setMinMinutesDigits(int digits) {
    if (digits == configuration_.minMinutesDigits) return;
    configuration_.minMinutesDigits = digits;
    rebuild();
    render(false);
}

void TimecodeLayerView::setMusicalTempo(std::optional<Tempo> tempo) {
    if (tempo == configuration_.musicalTempo) return;
    configuration_.musicalTempo = std::move(tempo);
    rebuild();
    render(false);
}

void TimecodeLayerView::setDigitFont(const QFont& font) {
    if (font == font_) return;
    font_ = font;
    rebuild();
    render(false);
}

void TimecodeLayerView::setTextColor(const QColor& color) {
    if (color == color_) return;
    color_ = color;
    ++colourPasses_;
    for (auto* group : {&left_, &middle_, &right_})
        for (DigitColumn& cell : *group)
            cell.setColor(color);
    update();
}

void TimecodeLayerView::measureGlyphs() {
    const QFontMetricsF metrics(font_);
    glyph_ = QSizeF(std::ceil(metrics.horizontalAdvance(QStringLiteral("0"))), std::ceil(metrics.height()));
    sepLeftWidth_ = std::ceil(metrics.horizontalAdvance(QString::fromStdString(TimecodeCells::leftSeparator(configuration_))));
    sepRightWidth_ =
        std::ceil(metrics.horizontalAdvance(QString::fromStdString(TimecodeCells::rightSeparator(configuration_))));
}

// Replaces all the cells, which drops the digits shown and any roll under way; the setters and
// render fill the new cells right afterwards. Glyphs are measured again because the separators
// depend on the configuration and the size hint depends on both widths.
void TimecodeLayerView::rebuild() {
    const TimecodeCells::Groups groups = TimecodeCells::columns(time_(), configuration_);
    measureGlyphs();
    left_.assign(groups.left.size(), DigitColumn(color_));
    middle_.assign(groups.middle.size(), DigitColumn(color_));
    right_.assign(groups.right.size(), DigitColumn(color_));
    ++rebuilds_;
    updateGeometry();
    update();
}

void TimecodeLayerView::render(bool animated) {
    // The digit count can change with the time alone: when the minutes go from 9 to 10, the left
    // group needs two cells and the old list has one, so the cells are rebuilt before digits are
    // assigned.
    const TimecodeCells::Groups groups = TimecodeCells::columns(time_(), configuration_);
    if (groups.left.size() != left_.size() || groups.middle.size() != middle_.size() ||
        groups.right.size() != right_.size())
        rebuild();
    const double at = now();
    // Runs before the new digits are assigned, so a roll started below is not pruned or settled in
    // the same pass.
    for (auto* group : {&left_, &middle_, &right_})
        for (DigitColumn& cell : *group)
            animated ? cell.prune(at) : cell.settle();
    assignDigits(left_, groups.left, animated, at);
    assignDigits(middle_, groups.middle, animated, at);
    // Passes false even in an animated render, which is why rollingCells can leave this group out.
    assignDigits(right_, groups.right, false, at);
    ++renders_;
    update();
}

std::string TimecodeLayerView::shownText() const {
    return digits(left_) + TimecodeCells::leftSeparator(configuration_) + digits(middle_) +
           TimecodeCells::rightSeparator(configuration_) + digits(right_);
}

std::size_t TimecodeLayerView::rollingCells() const {
    const double at = now();
    std::size_t out = 0;
    for (const auto* group : {&left_, &middle_})
        for (const DigitColumn& cell : *group)
            out += cell.isRolling(at) ? 1 : 0;
    return out;
}

QSize TimecodeLayerView::sizeHint() const {
    // For "1:05.25" this is five glyphs and two separators: with glyphs 10 wide and separators 4
    // wide, 58.
    const double cells = double(left_.size() + middle_.size() + right_.size());
    return {int(std::ceil(cells * glyph_.width() + sepLeftWidth_ + sepRightWidth_)), int(std::ceil(glyph_.height()))};
}

// Ticks

void TimecodeLayerView::setPlaying(bool playing) {
    if (playing == playing_) return;
    playing_ = playing;
    if (playing) {
        startTicking();
        return;
    }
    // The driver is stopped but kept, so the next start reuses it with its onTick still in place.
    if (driver_) driver_->stop();
    render(false);
}

void TimecodeLayerView::startTicking() {
    if (!isVisible()) return; // repeated when the view is shown in a window
    // A makeDriver replaced after this point has no effect until releaseDriver drops the current
    // driver.
    if (!driver_) {
        driver_ = makeDriver(this, float(maxRefreshHz));
        // The guarded pointer turns a tick that arrives after the view is gone into a no-op.
        driver_->onTick = [view = QPointer<TimecodeLayerView>(this)] {
            if (view) view->tick();
        };
    }
    driver_->start();
    render(false);
}

void TimecodeLayerView::tick() {
    const double at = now();
    // At 120 Hz the gap is about 8.3 ms: a tick 5 ms after the last throttled render only
    // repaints, and only if a digit is rolling, while one after 9 ms reads the time again.
    if (at - lastRender_ >= 1 / maxRefreshHz) {
        lastRender_ = at;
        render(true);
    } else if (rollingCells() > 0) {
        update(); // the rolls move on between renders
    }
}

void TimecodeLayerView::releaseDriver() {
    if (driver_) driver_->stop();
    driver_.reset();
}

void TimecodeLayerView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (playing_)
        startTicking();
    else
        render(false);
}

void TimecodeLayerView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // playing_ stays set, so showEvent starts the ticks again when the view comes back.
    if (driver_) driver_->stop();
}

// Drawing

void TimecodeLayerView::paintCell(QPainter& painter, const DigitColumn& cell, double x, double at) const {
    const QRectF frame(x, 0, glyph_.width(), glyph_.height());
    painter.save();
    painter.setClipRect(frame);
    // An offset of 0 puts a digit in place and 1 puts it a full glyph height lower. The clip keeps
    // the layers of a roll inside their own cell.
    for (const DigitColumn::Layer& layer : cell.layers()) {
        painter.setPen(layer.color);
        painter.drawText(frame.translated(0, layer.offset(at) * glyph_.height()), Qt::AlignCenter,
                         QString::number(std::max(layer.digit, 0)));
    }
    painter.restore();
}

void TimecodeLayerView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font_);
    const double at = now();
    double x = 0;
    const auto cells = [&](const std::vector<DigitColumn>& group) {
        for (const DigitColumn& cell : group) {
            paintCell(painter, cell, x, at);
            x += glyph_.width();
        }
    };
    const auto separator = [&](const std::string& text, double width) {
        painter.setPen(color_);
        painter.drawText(QRectF(x, 0, width, glyph_.height()), Qt::AlignCenter, QString::fromStdString(text));
        x += width;
    };
    cells(left_);
    separator(TimecodeCells::leftSeparator(configuration_), sepLeftWidth_);
    cells(middle_);
    separator(TimecodeCells::rightSeparator(configuration_), sepRightWidth_);
    cells(right_);
}

} // namespace norvi::editor
