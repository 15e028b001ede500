#pragma once
// The panel look behind the transport pills and the timecode readout: a rounded plate of the primary
// colour at 6 % with a faint white edge inside it.
#include <QRectF>

class QPainter;
class QWidget;

namespace kadro {

struct VisualizerPanelSurface {
    VisualizerPanelSurface() = delete;

    static constexpr double cornerRadius = 8;

    static void paint(QPainter& painter, const QRectF& rect, const QWidget& on);
};

} // namespace kadro
