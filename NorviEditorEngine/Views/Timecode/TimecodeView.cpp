/*
 * Shows a given time as digit slots and slides the minute and second digits that change. setTime
 * compares the new slots with the old ones, records a slide for a changed digit and keeps a frame
 * timer going until the slides have run out; paintEvent works out each slide's place from the same
 * clock. The slide lists run parallel to the minute and second slots, and a negative from marks a
 * slot that has never slid.
 */
#include "NorviEditorEngine/Views/Timecode/TimecodeView.h"

#include "NorviEditorEngine/Models/TimeCode/Timecode.h"
#include "NorviEditorEngine/Models/TimeCode/TimecodeDigits.h"
#include "NorviEditorEngine/Views/Motion/EditorSpring.h"
#include "NorviEditorEngine/Views/Motion/ReduceMotion.h"

#include <QFontMetricsF>
#include <QPainter>

#include <chrono>
#include <cmath>

namespace norvi::editor {

namespace {

std::vector<TimecodeView::RollingDigit> slotGroup(std::int64_t value, std::int64_t width, bool animates) {
    std::vector<TimecodeView::RollingDigit> out;
    for (const int digit : TimecodeDigits::digits(value, width))
        out.push_back({digit, animates});
    return out;
}

// Computed once and kept, since it is asked for per slot in painting and in isSliding; a slide
// counts as running while it is younger than this.
double springSeconds() {
    static const double seconds = EditorSpring::readout().settlingTime();
    return seconds;
}

std::string groupText(const std::vector<TimecodeView::RollingDigit>& group) {
    std::string out;
    for (const auto& digit : group)
        out += char('0' + digit.shown());
    return out;
}

} // namespace

// 75.5 s in centiseconds gives minutes {1}, seconds {1, 5} and fraction {5, 0}.
TimecodeView::Slots TimecodeView::slotsOf(double time, TimecodeFormat format) {
    const TimeCodeLayout parts = Timecode::components(time, format);
    return {slotGroup(parts.minutes, 1, true), slotGroup(parts.seconds, 2, true),
            slotGroup(parts.fraction, fractionDigits(format), false)};
}

std::string TimecodeView::text(const Slots& slots) {
    return groupText(slots.minutes) + ":" + groupText(slots.seconds) + "." + groupText(slots.fraction);
}

TimecodeView::TimecodeView(double time, TimecodeFormat format, const QFont& font, kadro::Executor main,
                           std::shared_ptr<kadro::Clock> clock, QWidget* parent)
    : QWidget(parent), time_(time), format_(format), font_(font), frames_(std::move(main), std::move(clock)),
      slots_(slotsOf(time, format)), minuteSlides_(slots_.minutes.size(), Slide{-1, 0}),
      secondSlides_(slots_.seconds.size(), Slide{-1, 0}) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TimecodeView::setTime(double time) {
    time_ = time;
    Slots next = slotsOf(time, format_);
    const double now = frames_.now();
    // Slots are matched by index from the left: when the minutes go from 9 to 10, slot 0 slides
    // from 9 to 1 and the added slot 1 shows its 0 without a slide.
    const auto follow = [&](const std::vector<RollingDigit>& before, const std::vector<RollingDigit>& after,
                            std::vector<Slide>& slides) {
        slides.resize(after.size(), Slide{-1, 0});
        // With reduced motion no new slide is recorded, so the digit simply switches. A digit that
        // changes again in mid-slide starts over from the value it was heading for.
        for (std::size_t i = 0; i < after.size(); ++i)
            if (i < before.size() && before[i].shown() != after[i].shown() && !ReduceMotion::isOn())
                slides[i] = {before[i].shown(), now};
    };
    follow(slots_.minutes, next.minutes, minuteSlides_);
    follow(slots_.seconds, next.seconds, secondSlides_);
    const bool resized = next.minutes.size() != slots_.minutes.size();
    // Replaced only now, because follow and the size comparison both need the old slots.
    slots_ = std::move(next);
    if (resized) updateGeometry();
    // A timer already running is left alone and picks up the new slides too; its period is about
    // 60 frames a second.
    if (isSliding() && !frames_.isActive())
        frames_.repeat(std::chrono::microseconds(16667), [this] {
            // Also repaints on the tick that finds the slides over, so the last frame has the
            // digits at rest.
            update();
            if (!isSliding()) frames_.stop();
        });
    update();
}

bool TimecodeView::isSliding() const {
    const double now = frames_.now();
    for (const auto* slides : {&minuteSlides_, &secondSlides_})
        for (const Slide& slide : *slides)
            if (slide.from >= 0 && now - slide.startedAt < springSeconds()) return true;
    return false;
}

QSize TimecodeView::sizeHint() const {
    const QFontMetricsF metrics(font_);
    const double digit = metrics.horizontalAdvance(QStringLiteral("0"));
    const double cells = double(slots_.minutes.size() + slots_.seconds.size() + slots_.fraction.size());
    const double separators = metrics.horizontalAdvance(QStringLiteral(":")) + metrics.horizontalAdvance(QStringLiteral("."));
    // Rounded up once for the whole row, since painting advances by unrounded widths.
    return {int(std::ceil(cells * digit + separators)), int(std::ceil(metrics.height()))};
}

// Draws from x and moves x past the group, so the groups have to be painted from left to right. At
// progress 0.25 the old digit sits a quarter of the height up and the new one three quarters down;
// from 1 on only the new digit is drawn.
void TimecodeView::paintGroup(QPainter& painter, const std::vector<RollingDigit>& group, const std::vector<Slide>& slides,
                              double& x, double now) const {
    const QFontMetricsF metrics(font_);
    const double width = metrics.horizontalAdvance(QStringLiteral("0"));
    const double height = metrics.height();
    for (std::size_t i = 0; i < group.size(); ++i) {
        const QRectF cell(x, 0, width, height);
        painter.save();
        painter.setClipRect(cell);
        double progress = 1;
        // The index check covers the fraction group, which is passed an empty slide list.
        if (i < slides.size() && slides[i].from >= 0 && now - slides[i].startedAt < springSeconds())
            progress = EditorSpring::readout().position(now - slides[i].startedAt);
        if (progress < 1)
            painter.drawText(cell.translated(0, -progress * height), Qt::AlignCenter, QString::number(slides[i].from));
        painter.drawText(cell.translated(0, (1 - progress) * height), Qt::AlignCenter,
                         QString::number(group[i].shown()));
        painter.restore();
        x += width;
    }
}

void TimecodeView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setFont(font_);
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetricsF metrics(font_);
    const double now = frames_.now();
    const std::vector<Slide> none;
    double x = 0;
    const auto separator = [&](const QString& text) {
        const double width = metrics.horizontalAdvance(text);
        painter.drawText(QRectF(x, 0, width, metrics.height()), Qt::AlignCenter, text);
        x += width;
    };
    paintGroup(painter, slots_.minutes, minuteSlides_, x, now);
    separator(QStringLiteral(":"));
    paintGroup(painter, slots_.seconds, secondSlides_, x, now);
    separator(QStringLiteral("."));
    paintGroup(painter, slots_.fraction, none, x, now);
}

} // namespace norvi::editor
