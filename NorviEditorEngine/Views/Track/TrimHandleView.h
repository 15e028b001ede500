#pragma once

#include "NorviEditorEngine/Views/Components/HoverTracking.h"

#include <QWidget>

#include <functional>

namespace norvi::editor {

class TrackCard;

// One edge of a selected clip card: a 6-point hit zone that trims the clip's head or tail and, while
// hovered, shows the handle bar in the card's ink with the resize cursor.
class TrimHandleView final : public HoverTracking<QWidget> {
public:
    TrimHandleView(TrackCard& card, bool leading, QWidget* parent);

    bool isLeading() const noexcept { return leading_; }
    QColor ink;

protected:
    void paintEvent(QPaintEvent* event) override;
    void hoverChanged() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    TrackCard& card_;
    bool leading_;
    QPointF pressGlobal_;
    bool pressed_ = false;
};

} // namespace norvi::editor
