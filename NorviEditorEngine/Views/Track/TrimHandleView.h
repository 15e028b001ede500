#pragma once

#include "NorviEditorEngine/Views/Components/HoverTracking.h"
#include "NorviEditorEngine/Views/Components/LeftDragTracking.h"

#include <QWidget>

#include <functional>

namespace norvi::editor {

class TrackCard;

// One edge of a selected clip card: a 6-point hit zone that trims the clip's head or tail and, while
// hovered, shows the handle bar in the card's ink with the resize cursor.
class TrimHandleView final : public HoverTracking<LeftDragTracking<QWidget>> {
public:
    TrimHandleView(TrackCard& card, bool leading, QWidget* parent);

    bool isLeading() const noexcept { return leading_; }
    QColor ink;

protected:
    void paintEvent(QPaintEvent* event) override;
    void hoverChanged() override;
    void dragMoved(QMouseEvent& event) override;
    void dragEnded(QMouseEvent& event) override;
    void dragCancelled() override;

private:
    TrackCard& card_;
    bool leading_;
};

} // namespace norvi::editor
