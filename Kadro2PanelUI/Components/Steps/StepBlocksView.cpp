/*
 * Paints one rounded bar per step, accent coloured up to the current one and faint after it. The
 * size hint, the accessible name and the painting all derive from `blocks_`, so changes go through
 * setBlocks().
 */
#include "Kadro2PanelUI/Components/Steps/StepBlocksView.h"

#include "Kadro2PanelUI/Style/PanelColors.h"

#include <QPainter>

namespace kadro {

StepBlocksView::StepBlocksView(StepBlocks blocks, QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setBlocks(blocks);
}

void StepBlocksView::setBlocks(StepBlocks blocks) {
    blocks_ = blocks;
    setAccessibleName(blocks_.accessibleLabel());
    // Another total changes the size hint, which the layout must ask for again; a repaint alone
    // would keep the old width.
    updateGeometry();
    update();
}

QSize StepBlocksView::sizeHint() const { return {blocks_.width(), StepBlocks::barHeight}; }

void StepBlocksView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const int top = (height() - StepBlocks::barHeight) / 2;
    for (int bar = 0; bar < blocks_.barCount(); ++bar) {
        // Bars start 32 apart (26 wide plus a gap of 6): 0, 32, 64.
        const QRectF rect(bar * (StepBlocks::barWidth + StepBlocks::spacing), top, StepBlocks::barWidth,
                          StepBlocks::barHeight);
        painter.setBrush(blocks_.isFilled(bar) ? PanelColors::accent() : PanelColors::white(0.08));
        painter.drawRoundedRect(rect, StepBlocks::cornerRadius, StepBlocks::cornerRadius);
    }
}

} // namespace kadro
