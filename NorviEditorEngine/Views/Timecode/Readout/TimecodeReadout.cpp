/*
 * Lays out the running time and the selection length as two capsules and fades the second in and
 * out. Notices from the engine or the length holder queue refresh(), which recomputes the content,
 * updates the time view and starts a fade only when the selection's visibility changes. During a
 * fade the view timer drives the steps, and each step derives the opacity from the time since the
 * fade began.
 */
#include "NorviEditorEngine/Views/Timecode/Readout/TimecodeReadout.h"

#include "NorviEditorEngine/Views/Motion/EditorSpring.h"
#include "NorviEditorEngine/Views/Motion/ReduceMotion.h"
#include "NorviEditorEngine/Views/Timecode/Readout/ReadoutCapsule.h"

#include "KadroShared/Core/Async/ContinuousClock.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>

#include <chrono>

namespace norvi::editor {

namespace {

constexpr double capsulePadding = 9;

TimecodeReadoutView::Configuration timeConfiguration(MultiTrackEngine& engine, const TimecodeReadoutStyle& style) {
    TimecodeReadoutView::Configuration out;
    // The time is a callback that reads the engine when asked, so the engine must outlive the
    // view; the other values are copies that refresh() applies again.
    out.time = [&engine] { return engine.currentTime(); };
    out.isPlaying = engine.isPlaying();
    out.format = style.format;
    out.font = style.font;
    out.color = style.tint;
    out.minMinutesDigits = 1;
    return out;
}

// Hands the two labels back through `caption` and `length`. The row has no parent until the
// capsule's layout takes it.
QWidget* lengthRow(const TimecodeReadoutStyle& style, QLabel*& caption, QLabel*& length) {
    auto* row = new QWidget;
    auto* box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(4);
    caption = new QLabel(QString::fromStdString(style.selectionLabel), row);
    QFont small = caption->font();
    small.setPixelSize(11); // the second caption size
    caption->setFont(small);
    caption->setForegroundRole(QPalette::PlaceholderText);
    length = new QLabel(row);
    length->setFont(style.font);
    QPalette tint = length->palette();
    tint.setColor(QPalette::WindowText, style.tint);
    length->setPalette(tint);
    box->addWidget(caption, 0, Qt::AlignVCenter);
    box->addWidget(length, 0, Qt::AlignVCenter);
    return row;
}

} // namespace

// Without a clock in the environment, the fade runs on the shared continuous clock.
TimecodeReadout::TimecodeReadout(MultiTrackEngine& engine, SelectionLength& selectionLength,
                                 TimecodeReadoutStyle style, kadro::Executor main, QWidget* parent,
                                 const TimecodeDisplayEnvironment& environment)
    : QWidget(parent), engine_(engine), holder_(selectionLength), style_(std::move(style)),
      time_(new TimecodeReadoutView(timeConfiguration(engine, style_), nullptr, environment)),
      selectionCapsule_(nullptr), caption_(nullptr), length_(nullptr),
      transition_(std::move(main), environment.clock ? environment.clock : kadro::ContinuousClock::shared()),
      engineRefresh_(engine, this, [this] { refresh(); }), holderRefresh_(selectionLength, this, [this] { refresh(); }) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(10);
    row->addWidget(new ReadoutCapsule(time_, capsulePadding, this), 0, Qt::AlignVCenter);
    selectionCapsule_ = new ReadoutCapsule(lengthRow(style_, caption_, length_), capsulePadding, this);
    // Owned by the capsule from here on; the fade step casts the capsule's effect to this type, so
    // the two must change together.
    selectionCapsule_->setGraphicsEffect(new QGraphicsOpacityEffect(selectionCapsule_));
    selectionCapsule_->hide();
    row->addWidget(selectionCapsule_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    // Comes last because it uses the labels and the capsule built above.
    refresh();
}

double TimecodeReadout::selectionAppearance() const {
    const double progress = EditorSpring::readout().position(transition_.now() - transitionStart_);
    // With no fade running the answer is exactly 0 or 1, whatever the spring says.
    if (ReduceMotion::isOn() || !transition_.isActive()) return showing_ ? 1 : 0;
    return showing_ ? progress : 1 - progress;
}

void TimecodeReadout::refresh() {
    content_ = TimecodeReadoutContent::of(engine_, holder_, style_);
    time_->apply(timeConfiguration(engine_, style_));
    const bool shows = content_.showsSelection && content_.span;
    // Left alone when the selection goes, so the capsule fades out with its last length still on
    // it.
    if (shows) length_->setText(QString::fromStdString(content_.lengthText));
    // Further notices with the same visibility do not restart a fade under way.
    if (shows != showing_) startTransition(shows);
}

void TimecodeReadout::startTransition(bool showing) {
    showing_ = showing;
    transitionStart_ = transition_.now();
    const auto step = [this] {
        const double appearance = selectionAppearance();
        static_cast<QGraphicsOpacityEffect*>(selectionCapsule_->graphicsEffect())->setOpacity(appearance);
        // Fading out, the spring passes 1 after about 0.23 s, the appearance falls below 0, and
        // the capsule hides before the fade's full 0.48 s.
        selectionCapsule_->setVisible(appearance > 0 || showing_);
    };
    if (ReduceMotion::isOn()) {
        // Ends a fade still running from before the setting was turned on.
        transition_.stop();
        step();
        return;
    }
    selectionCapsule_->setVisible(true);
    transition_.repeat(std::chrono::microseconds(16667), [this, step] {
        // Stopped before the step, so the last step finds the timer inactive and lands exactly on
        // 0 or 1 rather than within the tolerance.
        if (transition_.now() - transitionStart_ >= EditorSpring::readout().settlingTime()) transition_.stop();
        step();
    });
    // Draws the first frame without waiting for the timer. It must follow repeat(): with the timer
    // inactive, selectionAppearance() would give the end state and the fade would flash.
    step();
}

} // namespace norvi::editor
