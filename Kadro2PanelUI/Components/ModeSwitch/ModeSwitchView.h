#pragma once
#include "Kadro2PanelUI/Components/ModeSwitch/ModeSwitch.h"
#include "Kadro2PanelUI/Components/Support/QueuedRefresh.h"

#include <QVariantAnimation>
#include <QWidget>

#include <optional>

namespace kadro {

// Draws a `ModeSwitch`: tabs on a faint rounded track; the pill slides to a newly chosen tab on the
// structural spring (jumps under Reduce Motion).
class ModeSwitchView final : public QWidget {
public:
    explicit ModeSwitchView(ModeSwitch& model, QWidget* parent = nullptr);

    QRectF tabRect(int tab) const;
    // Where the pill is drawn now; none without an active tab.
    std::optional<QRectF> pillRect() const;
    QVariantAnimation& animation() { return animation_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void refresh();
    int textWidth(int tab) const;
    std::optional<int> tabAt(QPointF point) const;

    ModeSwitch& model_;
    std::optional<int> shownTab_;
    QRectF pillFrom_;
    double progress_ = 1;
    QVariantAnimation animation_;
    QueuedRefresh refresh_;
};

} // namespace kadro
