#pragma once
// A popover drawn inside its anchor's window: a card with an arrow on the anchor's bottom edge, over a
// transparent layer that closes it on a click outside the card (or Escape). The owner learns of every
// close but the one of its window going away; the popover deletes itself once closed.
#include <QPointer>
#include <QWidget>

#include <functional>

namespace kadro {

class OverlayPopover final : public QWidget {
public:
    using Closed = std::function<void()>;
    static constexpr int arrowHeight = 7;

    // Shows `content` (taken over) below `anchor`, inside the anchor's window.
    OverlayPopover(QWidget& anchor, QWidget* content, Closed onClosed);

    QWidget* content() const { return content_; }
    QWidget* card() const { return card_; }
    // Closes it; the owner is told once.
    void dismiss();
    // The open popover in `window`, or null.
    static OverlayPopover* openIn(const QWidget& window);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void place();

    QPointer<QWidget> anchor_;
    QWidget* card_;
    QWidget* content_;
    Closed onClosed_;
    bool closed_ = false;
};

} // namespace kadro
