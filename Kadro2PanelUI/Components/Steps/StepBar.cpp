/*
 * Places the step blocks and the hairline by hand on each resize, while the layout handles only
 * the buttons. The blocks' position depends on where that layout has put the leftmost button.
 */
#include "Kadro2PanelUI/Components/Steps/StepBar.h"

#include "Kadro2PanelUI/Components/Steps/StepBlocksView.h"
#include "Kadro2PanelUI/Components/Support/HairlineRule.h"

#include <QHBoxLayout>

#include <algorithm>

namespace kadro {

StepBar::StepBar(StepBlocks blocks, QMargins margins, QColor hairline, QWidget* parent)
    : QWidget(parent), buttons_(new QHBoxLayout(this)), steps_(new StepBlocksView(blocks, this)),
      hairline_(new HairlineRule(hairline, 0, this)) {
    buttons_->setContentsMargins(margins);
    buttons_->setSpacing(12);
}

void StepBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Centred, unless the buttons reach into the middle: then just before them.
    const QSize s = steps_->sizeHint();
    // With a width of 600 and four bars (122 wide) x starts at 239. A button at 340 leaves room up
    // to 328, so x becomes 206.
    int x = (width() - s.width()) / 2;
    if (const int room = buttonsLeft() - buttons_->spacing(); x + s.width() > room)
        x = std::max(buttons_->contentsMargins().left(), room - s.width());
    steps_->setGeometry(x, (height() - s.height()) / 2, s.width(), s.height());
    hairline_->setGeometry(0, 0, width(), 1);
    // Buttons added later would otherwise stack above the line.
    hairline_->raise();
}

int StepBar::buttonsLeft() const {
    int left = width();
    // Stretches have no widget and are skipped, as are hidden buttons.
    for (int i = 0; i < buttons_->count(); ++i)
        if (const auto* w = buttons_->itemAt(i)->widget(); w && !w->isHidden()) left = std::min(left, w->x());
    return left;
}

} // namespace kadro
