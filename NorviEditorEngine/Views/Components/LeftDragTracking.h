#pragma once
// A widget of type `Base` that follows one drag with the left button: a press starts it, moves and the
// release go to the subclass while it lasts, and hiding the widget mid-drag cancels it. Other buttons'
// presses are ignored, so they reach the widget's parent.
#include <QHideEvent>
#include <QMouseEvent>
#include <QPointF>

namespace norvi::editor {

template <class Base>
class LeftDragTracking : public Base {
public:
    using Base::Base;

    bool isDragging() const noexcept { return pressed_; }

protected:
    virtual void dragBegan(QMouseEvent&) {}
    virtual void dragMoved(QMouseEvent& event) = 0;
    virtual void dragEnded(QMouseEvent& event) = 0;
    virtual void dragCancelled() = 0;

    // From the press to `event`, in global coordinates.
    QPointF dragDistance(const QMouseEvent& event) const { return event.globalPosition() - pressGlobal_; }

    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return event->ignore();
        pressed_ = true;
        pressGlobal_ = event->globalPosition();
        dragBegan(*event);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (pressed_) dragMoved(*event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (!pressed_ || event->button() != Qt::LeftButton) return;
        pressed_ = false;
        dragEnded(*event);
    }
    void hideEvent(QHideEvent* event) override {
        Base::hideEvent(event);
        if (!pressed_) return;
        pressed_ = false;
        dragCancelled();
    }

private:
    QPointF pressGlobal_;
    bool pressed_ = false;
};

} // namespace norvi::editor
