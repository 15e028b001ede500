#pragma once
// A popover hanging below the widget it belongs to: a Qt::Popup window that the platform closes on a
// click outside it. The owner learns of every close, its own or the platform's.
#include <QFrame>

#include <functional>

namespace kadro {

class PanelPopover final : public QFrame {
public:
    using Closed = std::function<void()>;

    PanelPopover(QWidget& anchor, Closed onClosed);

    // Replaces the content (the old one is deleted) and fits the popover to it.
    void setContent(QWidget* content);
    QWidget* content() const { return content_; }
    // Shows it below the anchor, centred on it, kept on the anchor's screen.
    void open();

protected:
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget& anchor_;
    Closed onClosed_;
    QWidget* content_ = nullptr;
};

} // namespace kadro
