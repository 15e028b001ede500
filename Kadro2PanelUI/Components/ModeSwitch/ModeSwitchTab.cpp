/*
 * Draws one tab's title and turns clicks and hovering into calls on the shared model, which must
 * outlive the tab. The checked state is a copy taken in `refresh`, while the text colour is read
 * from the model at each paint.
 */
#include "Kadro2PanelUI/Components/ModeSwitch/ModeSwitchTab.h"

#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"

#include <QPainter>

namespace kadro {

ModeSwitchTab::ModeSwitchTab(ModeSwitch& model, int tab, QWidget* parent)
    : HoverTracking(parent), model_(model), tab_(tab) {
    QFont font = PanelFont::of(TextStyle::callout, QFont::Medium);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.1);
    setFont(font);
    setText(model_.titles()[tab_]);
    setCheckable(true);
    // Equal shares of the offered width, or exactly the title's width.
    setSizePolicy(model_.fillsWidth() ? QSizePolicy::Ignored : QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] {
        model_.press(tab_);
        refresh(); // a press on the chosen tab must not uncheck it
    });
    refresh();
}

void ModeSwitchTab::refresh() {
    setChecked(model_.activeTab() == tab_);
    update();
}

QSize ModeSwitchTab::sizeHint() const {
    // A title 60 wide and 16 high gives 60 + 2 * 18 = 96 by 16 + 2 * 9 = 34.
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()) + 2 * ModeSwitch::tabPaddingX,
            metrics.height() + 2 * ModeSwitch::tabPaddingY};
}

QSize ModeSwitchTab::minimumSizeHint() const { return sizeHint(); }

void ModeSwitchTab::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(model_.usesLabelColour(tab_) ? PanelColors::label(*this) : PanelColors::secondaryLabel(*this));
    painter.drawText(rect(), Qt::AlignCenter, text());
}

void ModeSwitchTab::hoverChanged() {
    // Leaving clears the hover only while it is still this tab's, so a neighbour that has already
    // taken it keeps it.
    if (isHovered()) model_.setHovered(tab_);
    else if (model_.hoveredTab() == tab_) model_.setHovered(std::nullopt);
}

} // namespace kadro
