/*
 * Paints the track, the hover plates and the pill beneath the child tabs, with one animation for
 * the pill and another for all hover levels. The animations only store numbers and ask for a
 * repaint; painting then works out the rectangles from them and the tabs' present geometry.
 * `refresh` is where model changes come in: it compares the active tab with `shownTab_`, starts or
 * skips the slide, and restarts the hover fade.
 */
#include "Kadro2PanelUI/Components/ModeSwitch/ModeSwitchView.h"

#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Components/ModeSwitch/ModeSwitchTab.h"
#include "Kadro2PanelUI/Style/AppMotion.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "NorviEditorEngine/Views/Motion/ReduceMotion.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace kadro {
namespace {

QRectF between(const QRectF& a, const QRectF& b, double t) {
    auto mix = [t](double x, double y) { return x + (y - x) * t; };
    return {mix(a.x(), b.x()), mix(a.y(), b.y()), mix(a.width(), b.width()), mix(a.height(), b.height())};
}

} // namespace

ModeSwitchView::ModeSwitchView(ModeSwitch& model, QWidget* parent)
    : QWidget(parent), model_(model), shownTab_(model.activeTab()), refresh_(model, this, [this] { refresh(); }) {
    auto* layout = BoxLayouts::row(this, {ModeSwitch::inset, ModeSwitch::inset, ModeSwitch::inset, ModeSwitch::inset}, 0);
    for (int tab = 0; tab < model_.titles().size(); ++tab) {
        tabs_.push_back(new ModeSwitchTab(model_, tab));
        layout->addWidget(tabs_.back(), 1);
    }
    setSizePolicy(model_.fillsWidth() ? QSizePolicy::Expanding : QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Levels begin at their end values, so nothing fades in when the view is first shown.
    for (int tab = 0; tab < int(tabs_.size()); ++tab)
        hoverLevels_.push_back(model_.backing(tab) == ModeSwitch::Backing::hover ? 1 : 0);
    hoverFrom_ = hoverLevels_;
    AppMotion::microFeedback().drive(hoverAnimation_, this, [this](double progress) {
        for (std::size_t tab = 0; tab < hoverLevels_.size(); ++tab) {
            // The target is asked for at each step: a level that began at 0.4 and is fading out
            // stands at 0.2 halfway.
            const double target = model_.backing(int(tab)) == ModeSwitch::Backing::hover ? 1 : 0;
            hoverLevels_[tab] = hoverFrom_[tab] + (target - hoverFrom_[tab]) * progress;
        }
        update();
    });
    AppMotion::structural().drive(animation_, this, [this](double progress) {
        progress_ = progress;
        update();
    });
}

QRectF ModeSwitchView::tabRect(int tab) const { return QRectF(tabs_[std::size_t(tab)]->geometry()); }

std::optional<QRectF> ModeSwitchView::pillRect() const {
    if (!shownTab_) return std::nullopt;
    // At rest the pill is the tab's own rectangle, so it follows a new layout. A slide reads its
    // end from the tab too: from x 4 to a tab at 84, progress 0.25 gives 24.
    if (progress_ >= 1 || pillFrom_.isNull()) return tabRect(*shownTab_);
    return between(pillFrom_, tabRect(*shownTab_), progress_);
}

void ModeSwitchView::refresh() {
    const auto active = model_.activeTab();
    if (active != shownTab_) {
        // Read before `shownTab_` and `progress_` change, so a press during a slide starts the
        // next one from where the pill is drawn now.
        const auto from = pillRect();
        shownTab_ = active;
        animation_.stop();
        if (from && active && !norvi::editor::ReduceMotion::isOn()) {
            pillFrom_ = *from;
            progress_ = 0;
            animation_.start();
        } else {
            // With no tab on one side, or under Reduce Motion, the pill appears or vanishes at
            // once.
            pillFrom_ = {};
            progress_ = 1;
        }
    }
    for (auto* tab : tabs_) tab->refresh();
    fadeHover();
    update();
}

void ModeSwitchView::fadeHover() {
    hoverAnimation_.stop();
    // A fade cut short goes on from the levels reached, without a jump.
    hoverFrom_ = hoverLevels_;
    hoverAnimation_.start();
}

void ModeSwitchView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath track;
    track.addRoundedRect(QRectF(rect()), 8, 8);
    painter.setClipPath(track);
    painter.fillRect(rect(), PanelColors::white(8.0 / 255));
    painter.setPen(QPen(PanelColors::white(20.0 / 255), 1));
    painter.setBrush(Qt::NoBrush);
    // Half a pixel in, the one-pixel line lies wholly inside the widget; the radius shrinks with
    // it from 8 to 7.5.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 7.5, 7.5);

    painter.setPen(Qt::NoPen);
    for (int tab = 0; tab < int(tabs_.size()); ++tab)
        if (hoverLevel(tab) > 0 && tab != shownTab_) {
            painter.setBrush(PanelColors::white(15.0 / 255 * hoverLevel(tab)));
            painter.drawRoundedRect(tabRect(tab), 7, 7);
        }
    if (const auto pill = pillRect()) {
        painter.setBrush(PanelColors::grey(55.0 / 255));
        painter.drawRoundedRect(*pill, 7, 7);
    }
}

} // namespace kadro
