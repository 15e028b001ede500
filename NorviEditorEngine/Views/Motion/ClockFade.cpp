#include "NorviEditorEngine/Views/Motion/ClockFade.h"

#include "NorviEditorEngine/Views/Motion/Easing.h"

#include <QGraphicsOpacityEffect>
#include <QWidget>

#include <algorithm>

namespace norvi::editor {

ClockFade::ClockFade(kadro::Executor main, std::shared_ptr<kadro::Clock> clock, double seconds)
    : timer_(std::move(main), std::move(clock)), seconds_(seconds) {}

ClockFade::~ClockFade() {
    for (const Fade& fade : fades_)
        if (!fade.in) delete fade.widget.data();
}

void ClockFade::fadeIn(QWidget& widget) {
    start(widget, true);
}

void ClockFade::fadeOut(QWidget* widget) {
    if (!widget) return;
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    start(*widget, false);
}

double ClockFade::level(const Fade& fade) const {
    const double eased = easeOutCubic(std::clamp((timer_.now() - fade.start) / seconds_, 0.0, 1.0));
    return fade.in ? eased : 1 - eased;
}

double ClockFade::opacity(const QWidget& widget) const {
    for (const Fade& fade : fades_)
        if (fade.widget == &widget) return level(fade);
    return 1;
}

// A fade already running on the widget turns around from where it is.
void ClockFade::start(QWidget& widget, bool in) {
    double from = in ? 0 : 1;
    std::erase_if(fades_, [&](const Fade& fade) {
        if (fade.widget != &widget) return false;
        from = level(fade);
        return true;
    });
    auto* effect = new QGraphicsOpacityEffect(&widget);
    effect->setOpacity(from);
    widget.setGraphicsEffect(effect);
    // Started as far along as the level it turns around at.
    const double done = in ? 1 - std::cbrt(1 - from) : 1 - std::cbrt(from);
    fades_.push_back({&widget, effect, timer_.now() - done * seconds_, in});
    if (!timer_.isActive()) timer_.repeat(std::chrono::microseconds(16667), [this] { tick(); });
}

void ClockFade::tick() {
    const double now = timer_.now();
    std::vector<Fade> ended;
    std::erase_if(fades_, [&](const Fade& fade) {
        if (!fade.widget) return true;
        if (fade.effect) fade.effect->setOpacity(level(fade));
        if (now - fade.start < seconds_) return false;
        ended.push_back(fade);
        return true;
    });
    for (const Fade& fade : ended) {
        if (!fade.in)
            delete fade.widget.data();
        else if (fade.widget->graphicsEffect() == fade.effect)
            fade.widget->setGraphicsEffect(nullptr);
    }
    if (fades_.empty()) timer_.stop();
}

} // namespace norvi::editor
