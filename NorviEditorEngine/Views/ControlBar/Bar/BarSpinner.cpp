/*
 * Draws eight spokes and steps the brightest one clockwise every 100 ms, a full turn in 0.8 s. The
 * timer starts in the constructor and only advances the phase; painting derives each spoke's
 * strength from it.
 */
#include "NorviEditorEngine/Views/ControlBar/Bar/BarSpinner.h"

#include "NorviEditorEngine/Views/ControlBar/Bar/BarControlStyle.h"
#include "NorviEditorEngine/Views/ControlBar/PanelSurface.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace norvi::editor {

namespace {
constexpr int spokes = 8;
}

BarSpinner::BarSpinner(QWidget* parent) : QWidget(parent) {
    setFixedSize(int(BarControlStyle::labelWidth), int(BarControlStyle::labelHeight));
    startTimer(100);
}

void BarSpinner::timerEvent(QTimerEvent*) {
    phase_ = (phase_ + 1) % spokes;
    update();
}

void BarSpinner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const QColor primary = palette().color(QPalette::WindowText);
    for (int i = 0; i < spokes; ++i) {
        const double angle = 2 * std::numbers::pi * i / spokes;
        const QPointF direction(std::sin(angle), -std::cos(angle));
        // Steps since this spoke was brightest; adding `spokes` keeps the remainder from going
        // negative. With phase 1, spoke 7 gives (1 - 7 + 8) % 8 = 2, a strength of 0.78.
        const int age = (phase_ - i + spokes) % spokes;
        painter.setPen(QPen(tinted(primary, 1.0 - 0.11 * age), 1.6, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(centre + direction * 2.8, centre + direction * 5.5);
    }
}

} // namespace norvi::editor
