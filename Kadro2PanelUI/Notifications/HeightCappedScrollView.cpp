/*
 * Keeps a scroll area's fixed height in step with the natural height of its content. Layout
 * requests and resizes of the content, and resizes of the area itself, all lead to one measuring
 * step, which sets the height and the scroll bar policy.
 */
#include "Kadro2PanelUI/Notifications/HeightCappedScrollView.h"

#include <QEvent>

#include <algorithm>
#include <cmath>

namespace kadro {

HeightCappedScrollView::HeightCappedScrollView(double maxHeight, QWidget* content, QWidget* parent)
    : QScrollArea(parent), maxHeight_(maxHeight) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setWidget(content);
    content->setAutoFillBackground(false);
    // Content that changes its layout later is noticed only through this filter.
    content->installEventFilter(this);
    setFixedHeight(1);
    measure();
}

bool HeightCappedScrollView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widget() && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize))
        measure();
    // Only observes; the event still reaches the content.
    return false;
}

void HeightCappedScrollView::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    measure();
}

// The content's natural height at the area's width.
void HeightCappedScrollView::measure() {
    QWidget* content = widget();
    if (!content) return;
    const int width = std::max(1, viewport()->width());
    const int natural =
        content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height();
    const double measured = std::max(0, natural);
    // Setting the height resizes the area, which measures again; stopping when nothing changed
    // ends that loop.
    if (measured == contentHeight_ &&
        height() == int(std::ceil(std::min(maxHeight_, std::max(1.0, measured)))))
        return;
    contentHeight_ = measured;
    // `scrolls()` reads the height stored just above. With a maximum of 300, content of 180 gives
    // height 180 and no bar, 450 gives 300 with a bar, and 0 gives 1.
    setVerticalScrollBarPolicy(scrolls() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setFixedHeight(int(std::ceil(std::min(maxHeight_, std::max(1.0, contentHeight_)))));
}

} // namespace kadro
