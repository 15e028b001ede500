/*
 * Covers the anchor's whole window with a transparent child widget and places a card with an arrow
 * in it, beside the anchor. The constructor first dismisses any popover already open in that
 * window, so one is open at a time, and `place` runs again when the window is resized. Outside
 * clicks, Escape and the owner's own call all end in `dismiss`, which hides the layer, tells the
 * owner and leaves deletion to the event loop.
 */
#include "Kadro2PanelUI/Components/Popover/OverlayPopover.h"

#include "Kadro2PanelUI/Components/Support/ResizeWatch.h"
#include "Kadro2PanelUI/Style/PanelColors.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace kadro {
namespace {

constexpr int popoverMargin = 8; // kept from the window's edges

// The rounded card in the content's own colour, with its arrow pointing up at the anchor from
// `arrowX` (or down when it hangs above the anchor).
class PopoverCard final : public QWidget {
public:
    explicit PopoverCard(QWidget* content) {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, OverlayPopover::arrowHeight, 0, 0);
        layout->addWidget(content);
        // Keeps the card at its layout's size hint when the content's hint changes.
        layout->setSizeConstraint(QLayout::SetFixedSize);
        fill_ = content->palette().color(QPalette::Window);
    }
    void point(double arrowX, bool up) {
        arrowX_ = arrowX;
        up_ = up;
        // The arrow's room only changes sides, so the card's height, already measured by `place`,
        // stays the same.
        layout()->setContentsMargins(0, up ? OverlayPopover::arrowHeight : 0, 0, up ? 0 : OverlayPopover::arrowHeight);
        update();
    }

protected:
    // A click on the card is not a click outside it.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int a = OverlayPopover::arrowHeight;
        const QRectF body = QRectF(rect()).adjusted(0.5, up_ ? a : 0.5, -0.5, up_ ? -0.5 : -a);
        QPainterPath shape;
        shape.addRoundedRect(body, 10, 10);
        QPainterPath arrow;
        const double tipY = up_ ? 0.5 : height() - 0.5;
        // The base reaches one pixel into the body so that `united` gives a single outline with no
        // line across the arrow. With an arrow height of 7 pointing up, the body starts at 7, the
        // base lies at 8 and the tip at 0.5.
        const double baseY = up_ ? body.top() + 1 : body.bottom() - 1;
        arrow.moveTo(arrowX_ - a, baseY);
        arrow.lineTo(arrowX_, tipY);
        arrow.lineTo(arrowX_ + a, baseY);
        arrow.closeSubpath();
        shape = shape.united(arrow);
        p.fillPath(shape, fill_);
        p.setPen(QPen(PanelColors::white(0.12), 1));
        p.drawPath(shape);
    }

private:
    QColor fill_;
    double arrowX_ = 0;
    bool up_ = true;
};

} // namespace

OverlayPopover::OverlayPopover(QWidget& anchor, QWidget* content, Closed onClosed)
    : QWidget(anchor.window()), anchor_(&anchor), card_(new PopoverCard(content)), content_(content),
      onClosed_(std::move(onClosed)) {
    // `dismiss` marks a popover closed at once, so the next search passes over it though it is not
    // deleted yet. This one is already a child of the window and ends the loop when found.
    for (auto* other = openIn(*anchor.window()); other && other != this; other = openIn(*anchor.window()))
        other->dismiss();
    card_->setParent(this);
    setFocusPolicy(Qt::StrongFocus);
    ResizeWatch::follow(*parentWidget(), *this, [this] { place(); });
    place();
    show();
    raise();
    setFocus();
}

OverlayPopover* OverlayPopover::openIn(const QWidget& window) {
    // Older popovers first; a popover under construction is already its window's child.
    for (auto* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (auto* popover = dynamic_cast<OverlayPopover*>(child); popover && !popover->closed_) return popover;
    return nullptr;
}

void OverlayPopover::dismiss() {
    if (closed_) return;
    // Set before the callback, so a `dismiss` from inside it returns at once and the owner is told
    // a single time.
    closed_ = true;
    hide();
    if (onClosed_) onClosed_();
    deleteLater();
}

void OverlayPopover::place() {
    auto* window = parentWidget();
    setGeometry(window->rect());
    card_->adjustSize();
    // If the anchor has been deleted, the layer still fills the window and the card stays where it
    // was.
    if (!anchor_) return;
    const QRect at(anchor_->mapTo(window, QPoint(0, 0)), anchor_->size());
    const QSize size = card_->sizeHint();
    // Below is also taken when there is no room above. In a window 400 high with a card of 120, an
    // anchor from 270 to 300 would need 420 of the 392 allowed, so the card goes above, at 150.
    const bool below = at.bottom() + size.height() <= window->height() - popoverMargin || at.top() < size.height();
    // The inner `max` keeps the bounds in order when the card is wider than the window. With a
    // window of 300, a card of 200 and the anchor's centre at 280, x is cut from 180 to 92 and the
    // arrow stands at 188 in the card.
    const int x = std::clamp(at.center().x() - size.width() / 2, popoverMargin,
                             std::max(popoverMargin, window->width() - size.width() - popoverMargin));
    const int y = below ? at.bottom() + 1 : at.top() - size.height();
    static_cast<PopoverCard*>(card_)->point(at.center().x() - x, below);
    card_->setGeometry(QRect(QPoint(x, y), size));
}

void OverlayPopover::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    dismiss();
}

void OverlayPopover::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace kadro
