/*
 * Maps a rectangle of the scroll pane's document to a widget that covers only its visible part.
 * The owner calls refresh() after a scroll; it repositions the widget, then tells observers and
 * repaints the hosted content if the visible part changed.
 */
#include "NorviEditorEngine/Views/Timeline/Panes/PaneContentHost.h"

namespace norvi::editor {

PaneContentHost::PaneContentHost(PaneScrollView& pane) : QWidget(&pane), pane_(pane) {}

QRectF PaneContentHost::visibleRect() const {
    // Empty when the frame is scrolled out of view.
    return pane_.visibleRect().intersected(frame_).translated(-frame_.topLeft());
}

QPointF PaneContentHost::mapContentToGlobal(QPointF content) const {
    return pane_.mapToGlobal(content + frame_.topLeft() - pane_.origin());
}

QPointF PaneContentHost::mapContentFromGlobal(QPointF global) const {
    // The exact inverse of mapContentToGlobal().
    return pane_.mapFromGlobal(global) + pane_.origin() - frame_.topLeft();
}

void PaneContentHost::setOrigin(QPointF origin, double animationSeconds) {
    const QPointF target = origin + frame_.topLeft();
    if (animationSeconds > 0)
        pane_.animateTo(target, animationSeconds);
    else
        pane_.scrollTo(target);
}

void PaneContentHost::setFrame(const QRectF& documentRect) {
    if (documentRect == frame_) return;
    frame_ = documentRect;
    refresh();
}

void PaneContentHost::setContent(QWidget* content) {
    if (content_ == content) return;
    // Deferred deletion lets the old content finish an event it may be handling.
    if (content_) content_->deleteLater();
    content_ = content;
    if (content_) {
        content_->setParent(this);
        content_->setGeometry(rect());
        content_->show();
    }
}

int PaneContentHost::observe(Observer observer) {
    observers_.emplace(++lastToken_, std::move(observer));
    return lastToken_;
}

void PaneContentHost::refresh() {
    setVisible(pane_.place(*this, frame_));
    const QRectF visible = visibleRect();
    if (visible == lastVisible_) return;
    lastVisible_ = visible;
    // Iterates over a copy, so an observer may add or remove observers while being called.
    auto observers = observers_;
    for (const auto& [token, observer] : observers)
        observer(visible);
    if (content_) content_->update();
}

void PaneContentHost::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (content_) content_->setGeometry(rect());
}

} // namespace norvi::editor
