/*
 * Centres a spinner and a label in a row between two equal stretches and fills its own background,
 * with no state to update after construction.
 */
#include "Kadro2PanelUI/Views/Visualizer/Status/RebuildingPlaceholder.h"

#include "Kadro2PanelUI/Components/Support/ActivitySpinner.h"
#include "Kadro2PanelUI/Style/PanelFont.h"
#include "Kadro2PanelUI/Views/Visualizer/VisualizerLook.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace kadro {

RebuildingPlaceholder::RebuildingPlaceholder(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setSpacing(8);
    row->addStretch(1);
    row->addWidget(new ActivitySpinner(16, this), 0, Qt::AlignVCenter);
    auto* label = new QLabel(text, this);
    label->setFont(PanelFont::of(TextStyle::callout));
    // The palette is copied and only WindowText replaced, the role a label draws its text with, so
    // its other colours stay as they were.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, visualizer_look::tertiaryLabel());
    label->setPalette(palette);
    row->addWidget(label, 0, Qt::AlignVCenter);
    row->addStretch(1);
}

void RebuildingPlaceholder::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), visualizer_look::screenBackground());
}

} // namespace kadro
