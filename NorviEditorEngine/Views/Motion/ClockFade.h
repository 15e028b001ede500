#pragma once

#include "NorviEditorEngine/Views/Motion/ViewTimer.h"

#include <QPointer>

#include <vector>

class QGraphicsOpacityEffect;
class QWidget;

namespace norvi::editor {

// Fades widgets in or out with an ease-out on the view clock, one step per 1/60 s: rows that come
// and go. A widget faded out is deleted; one faded in is left without an effect. Main thread only.
class ClockFade {
public:
    ClockFade(kadro::Executor main, std::shared_ptr<kadro::Clock> clock, double seconds);
    ~ClockFade();
    ClockFade(const ClockFade&) = delete;
    ClockFade& operator=(const ClockFade&) = delete;

    void fadeIn(QWidget& widget);
    // Takes `widget` over: it stays where it is, takes no more clicks and goes once faded out.
    void fadeOut(QWidget* widget);
    // The opacity a fade gives `widget` now (1 when none runs on it).
    double opacity(const QWidget& widget) const;
    bool isFading() const { return !fades_.empty(); }

private:
    struct Fade {
        QPointer<QWidget> widget;
        QPointer<QGraphicsOpacityEffect> effect;
        double start = 0;
        bool in = true;
    };
    double level(const Fade& fade) const;
    void start(QWidget& widget, bool in);
    void tick();

    ViewTimer timer_;
    double seconds_;
    std::vector<Fade> fades_;
};

} // namespace norvi::editor
