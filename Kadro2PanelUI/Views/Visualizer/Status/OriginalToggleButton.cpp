/*
 * Paints a wand button whose look slides between dim and hot as a single level from 0 to 1.
 * Hovering and setShowingOriginal both end in refreshLook, which restarts the fade from the level
 * reached so far, and paintEvent only reads that level. A click just runs the callback; the owner
 * reports the new state back through setShowingOriginal.
 */
#include "Kadro2PanelUI/Views/Visualizer/Status/OriginalToggleButton.h"

#include "Kadro2PanelUI/Platform/KeySigns.h"
#include "Kadro2PanelUI/Style/AppMotion.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "NorviEditorEngine/Views/Icons/EditorIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace kadro {

namespace {

QColor mix(const QColor& from, const QColor& to, double level) {
    auto at = [&](float a, float b) { return float(a + (b - a) * level); };
    return QColor::fromRgbF(at(from.redF(), to.redF()), at(from.greenF(), to.greenF()), at(from.blueF(), to.blueF()),
                            at(from.alphaF(), to.alphaF()));
}

} // namespace

OriginalToggleButton::OriginalToggleButton(bool isShowingOriginal, std::function<void()> action, QWidget* parent)
    : HoverTracking(parent), isShowingOriginal_(isShowingOriginal) {
    setFixedSize(side, side);
    setFocusPolicy(Qt::NoFocus);
    // Starts at the target level, so the fade that refreshLook starts below has no distance to
    // cover and the button appears in its final look.
    hotLevel_ = isHot() ? 1 : 0;
    AppMotion::microFeedback().drive(animation_, this, [this](double progress) {
        // The target is read on every tick. Leaving at level 0.5 while the original shows gives
        // 0.5 + (0 - 0.5) * 0.5 = 0.25 halfway through the fade.
        hotLevel_ = hotFrom_ + ((isHot() ? 1.0 : 0.0) - hotFrom_) * progress;
        update();
    });
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action) action();
    });
    refreshLook();
}

void OriginalToggleButton::setShowingOriginal(bool showing) {
    if (showing == isShowingOriginal_) return;
    isShowingOriginal_ = showing;
    refreshLook();
}

void OriginalToggleButton::hoverChanged() {
    refreshLook();
}

void OriginalToggleButton::refreshLook() {
    setToolTip(QString::fromStdString(
        KeySigns::native(isShowingOriginal_ ? "Show AI analysis (⇧ ⌘ G)" : "Show original session (⇧ ⌘ G)")));
    setAccessibleName(isShowingOriginal_ ? "Show AI analysis" : "Show original session");
    hotFrom_ = hotLevel_;
    // Qt ignores start() on a running animation, so without the stop a change in mid-fade would
    // not begin again from hotFrom_.
    animation_.stop();
    animation_.start();
}

void OriginalToggleButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF square(0, 0, side, side);
    QPainterPath clip;
    clip.addRoundedRect(square, 8, 8);
    painter.fillPath(clip, PanelColors::grey(47.0 / 255));
    const QColor wand = mix(PanelColors::secondaryLabel(*this), PanelColors::label(*this), hotLevel_);
    norvi::editor::EditorIcons::paint(painter, "wand.and.stars", QRectF(7, 7, 18, 18), wand);
    QPainterPath edge;
    // Inset by half the 1-point pen so the stroke stays inside the widget; the radius shrinks with
    // it, from 8 to 7.5.
    edge.addRoundedRect(square.adjusted(0.5, 0.5, -0.5, -0.5), 7.5, 7.5);
    painter.setPen(QPen(mix(PanelColors::white(20.0 / 255), PanelColors::accent(), hotLevel_), 1));
    painter.drawPath(edge);
}

} // namespace kadro
