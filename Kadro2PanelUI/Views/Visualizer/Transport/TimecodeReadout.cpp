/*
 * Shows the transport's display time as text and resizes itself to fit. The formatted string is
 * cached in shown_, which measuring and painting both use. A transport change or a new start goes
 * through refresh(), which does further work only when the text differs.
 */
#include "Kadro2PanelUI/Views/Visualizer/Transport/TimecodeReadout.h"

#include "Kadro2PanelUI/Core/Timeline/TimecodeFormatter.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Views/Visualizer/Transport/VisualizerPanelSurface.h"
#include "NorviEditorEngine/Views/Ink/FixedFont.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace kadro {

// refresh_ is the last member, so it is constructed after the state its callback uses and
// destroyed before it.
TimecodeReadout::TimecodeReadout(TransportController& transport, std::string startTimecode, double frameRate,
                                 QWidget* parent)
    : QWidget(parent), transport_(transport), startTimecode_(std::move(startTimecode)), frameRate_(frameRate),
      refresh_(transport, this, [this] { refresh(); }) {
    setFont(norvi::editor::FixedFont::points(22));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    refresh();
}

void TimecodeReadout::setStart(std::string startTimecode, double frameRate) {
    if (startTimecode == startTimecode_ && frameRate == frameRate_) return;
    startTimecode_ = std::move(startTimecode);
    frameRate_ = frameRate;
    refresh();
}

QString TimecodeReadout::text() const {
    return QString::fromStdString(TimecodeFormatter::string(transport_.displayTime(), startTimecode_, frameRate_));
}

void TimecodeReadout::refresh() {
    const QString next = text();
    if (next == shown_) return;
    shown_ = next;
    setAccessibleName("Timecode " + shown_);
    // The size policy is fixed and the width follows the text, so the layout has to ask for
    // sizeHint() again or a longer timecode would be cut off.
    updateGeometry();
    update();
}

QSize TimecodeReadout::sizeHint() const {
    const double width = std::ceil(QFontMetricsF(font()).horizontalAdvance(shown_));
    // Rounds the text width up before adding the padding: 130.2 becomes 131 + 24 = 155, by 36
    // high.
    return {int(width) + 24, 26 + 10};
}

void TimecodeReadout::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    VisualizerPanelSurface::paint(painter, QRectF(rect()), *this);
    painter.setPen(PanelColors::label(*this));
    painter.drawText(rect(), Qt::AlignCenter, shown_);
}

} // namespace kadro
