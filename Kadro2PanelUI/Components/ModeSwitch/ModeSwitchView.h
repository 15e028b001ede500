#pragma once
#include "Kadro2PanelUI/Components/ModeSwitch/ModeSwitch.h"
#include "Kadro2PanelUI/Components/Support/QueuedRefresh.h"

#include <QVariantAnimation>
#include <QWidget>

#include <optional>
#include <vector>

namespace kadro {

class ModeSwitchTab;

// Draws a `ModeSwitch`: its tabs on a faint rounded track; the pill slides to a newly chosen tab on
// the structural spring (jumps under Reduce Motion).
class ModeSwitchView final : public QWidget {
public:
    explicit ModeSwitchView(ModeSwitch& model, QWidget* parent = nullptr);

    const std::vector<ModeSwitchTab*>& tabs() const { return tabs_; }
    QRectF tabRect(int tab) const;
    // Where the pill is drawn now; none without an active tab.
    std::optional<QRectF> pillRect() const;
    QVariantAnimation& animation() { return animation_; }
    // How far the hover plate behind a tab has faded in (0 to 1); it follows the pointer on the
    // micro-feedback ease.
    double hoverLevel(int tab) const { return hoverLevels_[std::size_t(tab)]; }
    QVariantAnimation& hoverAnimation() { return hoverAnimation_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();
    void fadeHover();

    ModeSwitch& model_;
    std::vector<ModeSwitchTab*> tabs_;
    std::optional<int> shownTab_;
    QRectF pillFrom_;
    double progress_ = 1;
    QVariantAnimation animation_;
    std::vector<double> hoverLevels_;
    std::vector<double> hoverFrom_;
    QVariantAnimation hoverAnimation_;
    QueuedRefresh refresh_;
};

} // namespace kadro
