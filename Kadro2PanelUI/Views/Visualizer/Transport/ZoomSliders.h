#pragma once
// The header's two zoom sliders: the horizontal zoom on a logarithmic scale and the lane height, each
// after its icon. They read and write the screen model's zoom state.
#include "Kadro2PanelUI/Components/Support/QueuedRefresh.h"
#include "Kadro2PanelUI/Views/Visualizer/Transport/DotSlider.h"
#include "Kadro2PanelUI/Views/Visualizer/VisualizerModel.h"

#include <QWidget>

namespace kadro {

class ZoomSliders final : public QWidget {
public:
    explicit ZoomSliders(VisualizerModel& model, QWidget* parent = nullptr);

    // The horizontal slider's value: the zoom clamped to the range, as a natural logarithm.
    static double logZoom(double pointsPerSecond, DotSlider::Range zoomRange);
    DotSlider& horizontal() const { return *horizontal_; }
    DotSlider& vertical() const { return *vertical_; }

private:
    QWidget* group(const QString& icon, DotSlider* slider, int minimum, int ideal, const QString& name,
                   const QString& tooltip);
    DotSlider::Range logRange() const;
    void refresh();

    VisualizerModel& model_;
    DotSlider* horizontal_;
    DotSlider* vertical_;
    QueuedRefresh refresh_;
};

} // namespace kadro
