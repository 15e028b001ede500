#pragma once

#include "NorviEditorEngine/Views/Timeline/Panes/PaneScrollView.h"

namespace norvi::editor {

// The lanes' pane: scrolls from the wheel and hands pinches to a horizontal or a vertical handler,
// chosen at each gesture's start (Control held: vertical) and kept to its end. It never magnifies itself.
class FocalScrollView final : public PaneScrollView {
public:
    using PaneScrollView::PaneScrollView;
    using MagnifyHandler = std::function<void(double magnification, QPointF locationInWindow)>;

    MagnifyHandler onMagnify;
    MagnifyHandler onVerticalMagnify;
    bool pinchIsVertical() const noexcept { return pinchIsVertical_; }

    // One pinch step; `began` for the first of a gesture (or a step outside any gesture).
    void magnify(double magnification, QPointF locationInWindow, bool began, bool controlHeld);

protected:
    bool event(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool pinchIsVertical_ = false;
    bool inGesture_ = false;
};

} // namespace norvi::editor
