#include "Kadro2PanelUI/Components/Steps/StepBar.h"

#include "Kadro2PanelUI/Components/Steps/StepBlocksView.h"
#include "Kadro2PanelUI/Components/Support/HairlineRule.h"

#include <QHBoxLayout>

namespace kadro {

StepBar::StepBar(StepBlocks blocks, QMargins margins, QColor hairline, QWidget* parent)
    : QWidget(parent), buttons_(new QHBoxLayout(this)), steps_(new StepBlocksView(blocks, this)),
      hairline_(new HairlineRule(hairline, 0, this)) {
    buttons_->setContentsMargins(margins);
    buttons_->setSpacing(12);
}

void StepBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QSize s = steps_->sizeHint();
    steps_->setGeometry((width() - s.width()) / 2, (height() - s.height()) / 2, s.width(), s.height());
    hairline_->setGeometry(0, 0, width(), 1);
    hairline_->raise();
}

} // namespace kadro
