/*
 * Animates widgets from remembered rectangles to the ones their layouts give them next. Places are
 * held in the frame's coordinates, so a widget may change its parent between the constructor and
 * `run`. `run` settles the layouts, turns each place into the present parent's coordinates and
 * starts a glide from there. Each glide is an animation owned by its widget, found again by name
 * when a newer glide replaces it.
 */
#include "Kadro2PanelUI/Components/Layout/LayoutMove.h"

#include <QLayout>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

#include <cmath>

namespace kadro {
namespace {

constexpr const char* moveName = "kadro.layoutMove";

// Activates the layouts from `top` down to `widget`'s parent, so `widget` stands where it will stay.
void settle(QWidget& widget, const QWidget* top) {
    std::vector<QWidget*> chain;
    for (QWidget* parent = widget.parentWidget(); parent; parent = parent->parentWidget()) {
        chain.push_back(parent);
        if (parent == top) break;
    }
    // Outermost first: an outer layout sets the size that the next one inside it divides.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (QLayout* layout = (*it)->layout()) layout->activate();
}

QRect between(const QRect& from, const QRect& to, double t) {
    // `t` may pass 1: a height going from 40 to 0 at 1.1 comes to -4, which is held at 0 below.
    auto mix = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
    return {QPoint(mix(from.x(), to.x()), mix(from.y(), to.y())),
            QSize(std::max(0, mix(from.width(), to.width())), std::max(0, mix(from.height(), to.height())))};
}

// Moves `widget` from `from` to `to` (both in its parent's coordinates), ending any earlier move of it.
void glide(QWidget& widget, QRect from, QRect to, const Motion& motion) {
    if (auto* earlier = widget.findChild<QVariantAnimation*>(moveName, Qt::FindDirectChildrenOnly)) earlier->stop();
    if (from == to) return;
    auto* animation = new QVariantAnimation(&widget);
    animation->setObjectName(moveName);
    QPointer<QWidget> moved(&widget);
    motion.drive(*animation, &widget, [moved, from, to](double t) {
        if (moved) moved->setGeometry(between(from, to, t));
    });
    QObject::connect(animation, &QAbstractAnimation::finished, &widget, [moved] {
        if (moved && moved->parentWidget() && moved->parentWidget()->layout())
            moved->parentWidget()->layout()->invalidate(); // the layout places it again from now on
    });
    widget.setGeometry(from);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace

LayoutMove::LayoutMove(QWidget& frame, std::vector<QWidget*> widgets) : frame_(frame) {
    for (QWidget* widget : widgets)
        places_.push_back({widget, QRect(widget->mapTo(&frame, QPoint(0, 0)), widget->size())});
}

void LayoutMove::run(const Motion& motion) const {
    for (const Place& place : places_) settle(*place.widget, &frame_);
    // A second loop, because a glide puts its widget back at the old place, while `geometry()`
    // must still give the settled one here.
    for (const Place& place : places_) {
        QWidget& widget = *place.widget;
        // A place at (30, 50) under a parent at (10, 20) in the frame starts at (20, 30).
        const QPoint from = widget.parentWidget()->mapFrom(&frame_, place.inFrame.topLeft());
        glide(widget, QRect(from, place.inFrame.size()), widget.geometry(), motion);
    }
}

void LayoutMove::enterFromBottom(QWidget& widget, const Motion& motion) {
    settle(widget, widget.parentWidget());
    const QRect to = widget.geometry();
    glide(widget, to.translated(0, to.height()), to, motion);
}

} // namespace kadro
