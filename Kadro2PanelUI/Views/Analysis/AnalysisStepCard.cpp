/*
 * Paints the progress card from a model that refresh() rebuilds when QueuedRefresh calls it.
 * refresh() also aims the easing of shown_ at the new length, feeds the two rolling texts and
 * starts or stops the turning; paintEvent() then only reads that state. Between refreshes,
 * repaints come from the ease, which moves the arc and bar, and from a 16 ms timer, which turns
 * the ring.
 */
#include "Kadro2PanelUI/Views/Analysis/AnalysisStepCard.h"

#include "Kadro2PanelUI/Style/AppMotion.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"
#include "Kadro2PanelUI/Views/Analysis/AnalysisPalette.h"

#include "NorviEditorEngine/Views/Icons/EditorIcons.h"
#include "NorviEditorEngine/Views/Motion/ReduceMotion.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace kadro {
namespace {

using StepTick = AnalysisStepCardModel::Tick;
// The rows add up to cardHeight: 16 inset, 40 ring, 16 gap, 4 bar, 16 gap, 18 ticks and 16 inset
// make 126. A change to one of them needs the same change in cardHeight.
constexpr double stepCardInsetX = 18, stepCardInsetY = 16, stepCardRing = 40;

// Digits of equal width keep a number from shifting sideways as it rolls. The style hint lets Qt
// pick another monospaced font where the named family is not installed.
QFont stepCardMonospaced(TextStyle style, QFont::Weight weight = QFont::Normal) {
    auto font = PanelFont::of(style, weight);
    font.setStyleHint(QFont::Monospace);
    font.setFamily("DejaVu Sans Mono");
    return font;
}

QColor stepTickSymbolColour(StepTick::Look look) {
    switch (look) {
    case StepTick::Look::failed: return AnalysisPalette::red();
    case StepTick::Look::done: return AnalysisPalette::green();
    case StepTick::Look::current: return PanelColors::accent();
    case StepTick::Look::later: return PanelColors::white(0.24);
    }
    return PanelColors::white(0.24);
}

double stepTickLabelOpacity(StepTick::Look look) {
    switch (look) {
    case StepTick::Look::failed: return 0.85;
    case StepTick::Look::done: return 0.55;
    case StepTick::Look::current: return 0.92;
    case StepTick::Look::later: return 0.35;
    }
    return 0.35;
}

} // namespace

// Needs a non-null analysis, which is dereferenced here. The body uses analysis_, since the
// parameter has been moved from.
AnalysisStepCard::AnalysisStepCard(std::shared_ptr<SessionAnalysis> analysis, QWidget* parent)
    : QWidget(parent), analysis_(std::move(analysis)) {
    setFixedHeight(cardHeight);
    setMinimumWidth(320);
    AppMotion::progress().apply(ease_);
    connect(&ease_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        shown_ = v.toDouble();
        update();
    });
    turning_.setInterval(16);
    connect(&turning_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    clock_.start();
    refresh_ = std::make_unique<QueuedRefresh>(*analysis_, this, [this] { refresh(); });
    // Model and length are set before the first refresh(), which then finds the target unchanged
    // and starts no ease: a card opened halfway through a run shows its length at once instead of
    // growing from 0.
    model_ = AnalysisStepCardModel::of(*analysis_);
    shown_ = model_.arcEnd();
    refresh();
}

void AnalysisStepCard::refresh() {
    const double before = model_.arcEnd();
    model_ = AnalysisStepCardModel::of(*analysis_);
    // The ease restarts only for a new target, and from the length shown now, so a change in
    // mid-ease causes no jump: at 0.4 on the way to 0.5, a new target of 0.8 eases from 0.4 to
    // 0.8.
    if (model_.arcEnd() != before) {
        ease_.stop();
        ease_.setStartValue(shown_);
        ease_.setEndValue(model_.arcEnd());
        ease_.start();
    }
    // Asked on each refresh, so a changed setting takes effect with the next one.
    const bool reduce = norvi::editor::ReduceMotion::isOn();
    counter_.set(QString::number(model_.counter), !reduce);
    detail_.set(QString::fromStdString(model_.detail), !reduce);
    const bool turns = model_.isRunning && !reduce;
    // Calling start() on an active QTimer restarts its interval, so refreshes coming faster than
    // 16 ms would keep putting the next frame off. Hence the test.
    if (turns && !turning_.isActive()) turning_.start();
    if (!turns) turning_.stop();
    update();
}

QColor AnalysisStepCard::tint() const {
    switch (model_.tint) {
    case AnalysisStepCardModel::Tint::failed: return AnalysisPalette::red();
    case AnalysisStepCardModel::Tint::finished: return AnalysisPalette::green();
    case AnalysisStepCardModel::Tint::running: return PanelColors::accent();
    }
    return PanelColors::accent();
}

void AnalysisStepCard::paintRing(QPainter& p, const QRectF& rect) const {
    // Half the pen width of 3.2, so that the stroke stays inside `rect`.
    const QRectF circle = rect.adjusted(1.6, 1.6, -1.6, -1.6);
    p.setPen(QPen(PanelColors::white(0.12), 3.2));
    p.drawEllipse(circle);
    double start = 90; // twelve o'clock, in Qt's counter-clockwise degrees
    // One turn takes 1400 ms. At 2100 ms fmod leaves 0.5, so the arc starts at 90 - 180 = -90, six
    // o'clock. Working from elapsed time keeps the speed the same when frames are dropped.
    if (turning_.isActive()) start -= std::fmod(double(clock_.elapsed()) / 1400.0, 1.0) * 360;
    QPen arc(tint(), 3.2);
    arc.setCapStyle(Qt::RoundCap);
    p.setPen(arc);
    // drawArc counts in sixteenths of a degree and a negative span runs clockwise: shown_ = 0.25
    // gives -1440, a quarter circle.
    p.drawArc(circle, int(start * 16), int(-shown_ * 360 * 16));
    if (model_.tint == AnalysisStepCardModel::Tint::failed)
        norvi::editor::EditorIcons::paint(p, "xmark", QRectF(rect.center() - QPointF(7, 7), QSizeF(14, 14)), tint());
    else if (model_.tint == AnalysisStepCardModel::Tint::finished)
        norvi::editor::EditorIcons::paint(p, "checkmark", QRectF(rect.center() - QPointF(7.5, 7.5), QSizeF(15, 15)), tint());
}

// Lays the ticks out from the left at their natural widths, with x carrying the position: symbol,
// 6 gap, label, 18 gap.
void AnalysisStepCard::paintTicks(QPainter& p, const QRectF& row) const {
    const auto font = PanelFont::of(TextStyle::subheadline);
    const QFontMetricsF metrics(font);
    double x = row.left();
    p.setFont(font);
    for (const auto& tick : model_.ticks) {
        const double side = metrics.height() * 0.9;
        norvi::editor::EditorIcons::paint(p, QString::fromStdString(tick.symbol),
                                          QRectF(x, row.center().y() - side / 2, side, side), stepTickSymbolColour(tick.look));
        x += side + 6;
        const auto label = QString::fromStdString(tick.label);
        p.setPen(PanelColors::white(stepTickLabelOpacity(tick.look)));
        // Two pixels wider than the measured text, because drawText clips to its rectangle.
        p.drawText(QRectF(x, row.top(), metrics.horizontalAdvance(label) + 2, row.height()), Qt::AlignVCenter, label);
        x += metrics.horizontalAdvance(label) + 18;
    }
}

// The layer's opacity is multiplied into the colour's own alpha, so translucent ink stays
// translucent, and a shift of 1 moves a layer down by one line height. Returns 0 when there are no
// layers.
double AnalysisStepCard::paintRolling(QPainter& p, const RollingText& text, const QFont& font,
                                      const QColor& colour, double right, double y) const {
    const QFontMetricsF metrics(font);
    p.setFont(font);
    double widest = 0;
    for (const RollingText::Layer& layer : text.layers()) {
        const double width = metrics.horizontalAdvance(layer.text);
        widest = std::max(widest, width);
        p.setPen(PanelColors::withOpacity(colour, colour.alphaF() * layer.opacity));
        p.drawText(QPointF(right - width, y + layer.shift * metrics.height()), layer.text);
    }
    return widest;
}

void AnalysisStepCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1-pixel outline on whole pixels, which keeps it sharp and
    // inside the widget.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(card, 12, 12);
    p.fillPath(shape, PanelColors::white(9 / 255.0));
    p.setPen(QPen(PanelColors::white(18 / 255.0), 1));
    p.drawPath(shape);

    const double left = stepCardInsetX, right = width() - stepCardInsetX, top = stepCardInsetY;
    paintRing(p, QRectF(left, top, stepCardRing, stepCardRing));

    // The counter and the detail on the right, then the file line and the step label beside the ring.
    const auto counterFont = stepCardMonospaced(TextStyle::callout, QFont::DemiBold);
    const auto detailFont = stepCardMonospaced(TextStyle::subheadline);
    // Drawn apart from the counter so that it stands still while the number before it rolls. It
    // has to agree with the step count behind counterText().
    const auto total = QString("/3");
    const QFontMetricsF counterMetrics(counterFont);
    const double totalWidth = counterMetrics.horizontalAdvance(total);
    const double counterWidth =
        totalWidth + paintRolling(p, counter_, counterFont, PanelColors::white(0.92), right - totalWidth, top + 16);
    p.setFont(counterFont);
    p.setPen(PanelColors::tertiaryInk());
    p.drawText(QPointF(right - totalWidth, top + 16), total);
    const QFontMetricsF detailMetrics(detailFont);
    const QColor detailColour =
        model_.tint == AnalysisStepCardModel::Tint::failed ? AnalysisPalette::red() : PanelColors::tertiaryInk();
    const double detailWidth = paintRolling(p, detail_, detailFont, detailColour, right, top + 34);

    const double textLeft = left + stepCardRing + 15;
    // The right column is drawn first because its width limits the text here. At a width of 544
    // the column ends at 526 and the text starts at 73; with a counter 90 wide, 526 - 90 - 8 - 73
    // = 355 remain. On a narrow card the result is held at 0.
    const double textWidth = std::max(0.0, right - std::max(counterWidth, detailWidth) - 8 - textLeft);
    p.setFont(detailFont);
    p.setPen(PanelColors::white(0.55));
    p.drawText(QPointF(textLeft, top + 14),
               detailMetrics.elidedText(QString::fromStdString(model_.fileLine), Qt::ElideMiddle, textWidth));
    const auto labelFont = PanelFont::of(TextStyle::title3, QFont::DemiBold);
    p.setFont(labelFont);
    p.setPen(PanelColors::white(0.92));
    p.drawText(QPointF(textLeft, top + 36),
               QFontMetricsF(labelFont).elidedText(QString::fromStdString(model_.stepLabel), Qt::ElideRight, textWidth));

    const double barTop = top + stepCardRing + 16;
    QPainterPath track;
    track.addRoundedRect(QRectF(left, barTop, right - left, 4), 2, 2);
    p.fillPath(track, PanelColors::white(20 / 255.0));
    // arcEnd() keeps a stub of 0.02 for the ring, which the bar must not show. Once the ease has
    // arrived the bar takes the true fraction, so at fraction 0 the ring shows its stub and the
    // bar is empty; during an ease both follow shown_.
    const double filled = (right - left) * std::clamp(shown_ == model_.arcEnd() ? model_.fraction : shown_, 0.0, 1.0);
    if (filled > 0) {
        QPainterPath bar;
        bar.addRoundedRect(QRectF(left, barTop, filled, 4), 2, 2);
        p.fillPath(bar, tint());
    }
    paintTicks(p, QRectF(left, barTop + 4 + 16, right - left, 18));
}

} // namespace kadro
