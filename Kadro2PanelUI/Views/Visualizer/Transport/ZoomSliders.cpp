/*
 * Builds two labelled sliders that read and write the zoom of the model directly. The horizontal
 * one works in natural logarithms of points per second, so equal knob distances multiply the zoom
 * by equal factors; the vertical one is linear. Dragging calls the model's setter, and a change
 * the model publishes comes back through refresh() to both sliders.
 */
#include "Kadro2PanelUI/Views/Visualizer/Transport/ZoomSliders.h"

#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Platform/KeySigns.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"
#include "NorviEditorEngine/Views/Icons/EditorIcons.h"

#include <QHBoxLayout>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kadro {

namespace {

// A symbol of the icon set in the secondary colour, at the caption size.
class SymbolIcon final : public QWidget {
public:
    SymbolIcon(QString name, QWidget* parent) : QWidget(parent), name_(std::move(name)) { setFixedSize(12, 12); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        norvi::editor::EditorIcons::paint(painter, name_, QRectF(rect()), PanelColors::secondaryLabel(*this));
    }

private:
    QString name_;
};

} // namespace

double ZoomSliders::logZoom(double pointsPerSecond, DotSlider::Range zoomRange) {
    // The lower bound must be above zero for the logarithm to be finite. With a range of 10 to
    // 1000 the ends are about 2.30 and 6.91, and the middle, 4.61, stands for a zoom of 100.
    return std::log(std::clamp(pointsPerSecond, zoomRange.lower, zoomRange.upper));
}

ZoomSliders::ZoomSliders(VisualizerModel& model, QWidget* parent)
    : QWidget(parent), model_(model), refresh_(model, this, [this] { refresh(); }) {
    // The slider calls this getter in its own constructor, so model_ has to be bound before. The
    // setter's exp() undoes the logarithm, so the model only sees points per second.
    horizontal_ = new DotSlider([this] { return logZoom(model_.pointsPerSecond(), model_.displayedZoomRange()); },
                                [this](double value) { model_.setPointsPerSecond(std::exp(value)); }, logRange());
    vertical_ = new DotSlider([this] { return model_.verticalZoom(); },
                              [this](double value) { model_.setVerticalZoom(value); }, VisualizerModel::verticalZoomRange);
    auto* row = BoxLayouts::row(this, {}, 12);
    row->addWidget(group("arrow.left.and.right", horizontal_, 56, 120, "Horizontal zoom",
                         "Horizontal zoom: time (pinch, T / R)"));
    row->addWidget(group("arrow.up.and.down", vertical_, 48, 100, "Vertical zoom",
                         QString::fromStdString(KeySigns::native("Vertical zoom: track height (⌥⌃↑ / ⌥⌃↓)"))));
}

QWidget* ZoomSliders::group(const QString& icon, DotSlider* slider, int minimum, int ideal, const QString& name,
                            const QString& tooltip) {
    auto* group = new QWidget(this);
    group->setToolTip(tooltip);
    auto* row = BoxLayouts::row(group, {}, 5);
    row->addWidget(new SymbolIcon(icon, group), 0, Qt::AlignVCenter);
    // The sliders are created without a parent; the group takes ownership here.
    slider->setParent(group);
    slider->setAccessibleName(name);
    slider->setMinimumWidth(minimum);
    // The ideal width is also the maximum: the horizontal slider may shrink from 120 to 56 when
    // space is short, but does not grow past 120.
    slider->setMaximumWidth(ideal);
    slider->setIdealWidth(ideal);
    slider->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    row->addWidget(slider, 1, Qt::AlignVCenter);
    return group;
}

DotSlider::Range ZoomSliders::logRange() const {
    // Read anew on each call, because the bounds belong to the model and the slider keeps only a
    // copy of their logarithms.
    const auto range = model_.displayedZoomRange();
    return {std::log(range.lower), std::log(range.upper)};
}

void ZoomSliders::refresh() {
    horizontal_->setRange(logRange());
    // setRange() returns early when the bounds are unchanged, so a zoom change within the same
    // range needs this call to move the knob.
    horizontal_->refresh();
    vertical_->refresh();
}

} // namespace kadro
