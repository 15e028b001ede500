/*
 * Runs opacity fades from a list of entries, each with a widget, its effect and a start time.
 * Levels are computed from the clock, so a late tick skips steps and doesn't slow the fade. The
 * three ways to fade share start(), which keeps one entry per widget and wakes the timer; tick()
 * applies levels, finishes fades and stops the timer once the list is empty.
 */
#include "NorviEditorEngine/Views/Motion/ClockFade.h"

#include "NorviEditorEngine/Views/Motion/Easing.h"

#include <QGraphicsOpacityEffect>
#include <QWidget>

#include <algorithm>

namespace norvi::editor {

ClockFade::ClockFade(kadro::Executor main, std::shared_ptr<kadro::Clock> clock, double seconds, Easing easing)
    : timer_(std::move(main), std::move(clock)), seconds_(seconds), easing_(easing ? easing : easeOutCubic) {}

ClockFade::~ClockFade() {
    // Widgets taken over but not yet faded out go here; one destroyed elsewhere reads as null, and
    // deleting null does nothing.
    for (const Fade& fade : fades_)
        if (fade.deletes) delete fade.widget.data();
}

void ClockFade::fadeIn(QWidget& widget) {
    start(widget, true, false);
}

void ClockFade::fadeOut(QWidget* widget) {
    if (!widget) return;
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    start(*widget, false, true);
}

void ClockFade::fadeAway(QWidget& widget) {
    start(widget, false, false);
}

void ClockFade::stop(QWidget& widget) {
    std::erase_if(fades_, [&](const Fade& fade) {
        if (fade.widget != &widget) return false;
        // An effect that someone else has set since is left in place.
        if (widget.graphicsEffect() == fade.effect) widget.setGraphicsEffect(nullptr);
        return true;
    });
}

bool ClockFade::isFading(const QWidget& widget) const {
    return std::ranges::any_of(fades_, [&](const Fade& fade) { return fade.widget == &widget; });
}

double ClockFade::level(const Fade& fade) const {
    const double eased = easing_(std::clamp((timer_.now() - fade.start) / seconds_, 0.0, 1.0));
    return fade.in ? eased : 1 - eased;
}

double ClockFade::opacity(const QWidget& widget) const {
    for (const Fade& fade : fades_)
        if (fade.widget == &widget) return level(fade);
    return 1;
}

// A fade already running on the widget turns around from where it is.
void ClockFade::start(QWidget& widget, bool in, bool deletes) {
    double from = in ? 0 : 1;
    std::erase_if(fades_, [&](const Fade& fade) {
        if (fade.widget != &widget) return false;
        from = level(fade);
        return true;
    });
    auto* effect = new QGraphicsOpacityEffect(&widget);
    effect->setOpacity(from);
    // The widget owns its effect and deletes the previous one here, which is why entries hold
    // effects through QPointer.
    widget.setGraphicsEffect(effect);
    // Started as far along as the level it turns around at (the easing rises: bisected).
    const double target = in ? from : 1 - from;
    // With a linear easing, a fade-in caught at 0.3 and turned around has target 0.7, so its start
    // is set back by 0.7 of the duration and 0.3 is left to run.
    double lo = 0, hi = 1;
    for (int i = 0; i < 30; ++i)
        (easing_((lo + hi) / 2) < target ? lo : hi) = (lo + hi) / 2;
    fades_.push_back({&widget, effect, timer_.now() - lo * seconds_, in, deletes});
    if (!timer_.isActive()) timer_.repeat(std::chrono::microseconds(16667), [this] { tick(); });
}

void ClockFade::tick() {
    const double now = timer_.now();
    // Finished fades are handled after the sweep, because deleting or hiding a widget can run
    // handlers that change fades_.
    std::vector<Fade> ended;
    std::erase_if(fades_, [&](const Fade& fade) {
        if (!fade.widget) return true;
        if (fade.effect) fade.effect->setOpacity(level(fade));
        if (now - fade.start < seconds_) return false;
        ended.push_back(fade);
        return true;
    });
    for (const Fade& fade : ended) {
        if (fade.deletes) {
            delete fade.widget.data();
            continue;
        }
        // Hidden before the effect comes off, so the widget doesn't flash at full opacity.
        if (!fade.in) fade.widget->hide();
        if (fade.widget->graphicsEffect() == fade.effect) fade.widget->setGraphicsEffect(nullptr);
    }
    if (fades_.empty()) timer_.stop();
}

} // namespace norvi::editor
