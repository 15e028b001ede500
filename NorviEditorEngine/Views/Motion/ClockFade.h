#pragma once

#include "NorviEditorEngine/Views/Motion/ViewTimer.h"

#include <QPointer>

#include <vector>

class QGraphicsOpacityEffect;
class QWidget;

namespace norvi::editor {

// Fades widgets in or out on the view clock, one step per 1/60 s, along an easing of the time's share
// (ease-out unless told): rows that come and go, a selection cleared. A widget faded in is left
// without an effect. Main thread only.
class ClockFade {
public:
    using Easing = double (*)(double);

    ClockFade(kadro::Executor main, std::shared_ptr<kadro::Clock> clock, double seconds, Easing easing = nullptr);
    ~ClockFade();
    ClockFade(const ClockFade&) = delete;
    ClockFade& operator=(const ClockFade&) = delete;

    void fadeIn(QWidget& widget);
    // Takes `widget` over: it stays where it is, takes no more clicks and goes once faded out.
    void fadeOut(QWidget* widget);
    // Fades `widget` out and hides it.
    void fadeAway(QWidget& widget);
    // Ends a fade of `widget` where it is: fully shown, without an effect.
    void stop(QWidget& widget);
    bool isFading(const QWidget& widget) const;
    // The opacity a fade gives `widget` now (1 when none runs on it).
    double opacity(const QWidget& widget) const;
    bool isFading() const { return !fades_.empty(); }

private:
    struct Fade {
        QPointer<QWidget> widget;
        QPointer<QGraphicsOpacityEffect> effect;
        double start = 0;
        bool in = true;
        bool deletes = false;
    };
    double level(const Fade& fade) const;
    void start(QWidget& widget, bool in, bool deletes);
    void tick();

    ViewTimer timer_;
    double seconds_;
    Easing easing_;
    std::vector<Fade> fades_;
};

} // namespace norvi::editor
