/*
 * Turns a widget's resize events into callbacks through an event filter parented to an owner
 * object.
 */
#include "Kadro2PanelUI/Components/Support/ResizeWatch.h"

#include <QEvent>

namespace kadro {

ResizeWatch::ResizeWatch(QObject& owner, std::function<void()> onResize)
    : QObject(&owner), onResize_(std::move(onResize)) {}

void ResizeWatch::follow(QWidget& watched, QObject& owner, std::function<void()> onResize) {
    watched.installEventFilter(new ResizeWatch(owner, std::move(onResize)));
}

void ResizeWatch::cover(QWidget& layer, QWidget& under) {
    layer.setGeometry(under.rect());
    // The layer owns the watch, so the captured references are not used once the layer is gone.
    follow(under, layer, [&layer, &under] { layer.setGeometry(under.rect()); });
}

bool ResizeWatch::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Resize) onResize_();
    return false;
}

} // namespace kadro
