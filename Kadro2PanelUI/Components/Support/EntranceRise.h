#pragma once
// Brings a widget in, as a screen first shows or a row appears: from transparent and a few points low
// (or in place) into its place, along a spring that starts after a delay (several rows in turn make a
// staggered entrance). Under Reduce Motion it only fades, on the same timing. The widget is drawn
// through an effect while it comes in; the effect goes at the end.
#include "NorviEditorEngine/Views/Motion/EditorSpring.h"

#include <QPointer>
#include <QVariantAnimation>

class QWidget;

namespace kadro {

class RiseFadeEffect;

class EntranceRise {
public:
    EntranceRise(QWidget& widget, norvi::editor::EditorSpring spring, double delaySeconds, double rise);
    ~EntranceRise();
    EntranceRise(const EntranceRise&) = delete;
    EntranceRise& operator=(const EntranceRise&) = delete;

    // Starts again from the start state.
    void start();
    // How far in the widget is (0 transparent ... 1 shown) and how far below its place it is drawn.
    double level() const { return level_; }
    double offset() const;
    // The entrance, a child of the widget, for stepping it by hand.
    QVariantAnimation& animation() { return *animation_; }

private:
    void step(double seconds);

    QWidget& widget_;
    norvi::editor::EditorSpring spring_;
    double delay_, rise_, settle_;
    double level_ = 1;
    QPointer<RiseFadeEffect> effect_;
    QPointer<QVariantAnimation> animation_;
};

} // namespace kadro
