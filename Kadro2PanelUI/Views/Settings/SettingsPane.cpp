/*
 * Keeps sections in a scrolling column and passes the viewport's width down to the items inside
 * them. Widths are published when a section is added and on each resize; rows put into a section
 * afterwards need another publishWidth call.
 */
#include "Kadro2PanelUI/Views/Settings/SettingsPane.h"

#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Views/Settings/SettingsFormSection.h"
#include "Kadro2PanelUI/Views/Settings/SettingsPaneItem.h"
#include "Kadro2PanelUI/Views/Settings/SettingsWindowStyle.h"

#include <QResizeEvent>
#include <QScrollBar>
#include <QVBoxLayout>

namespace kadro {

SettingsPane::SettingsPane(QWidget* parent) : QScrollArea(parent), content_(new QWidget) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SettingsWindowStyle::fillWithBackground(*this);
    viewport()->setAutoFillBackground(false);
    content_->setAutoFillBackground(false);
    auto* column = BoxLayouts::column(content_, {20, 18, 20, 18}, 20);
    // This stretch stays the last item and takes up spare height, which holds the sections at the
    // top.
    column->addStretch(1);
    setWidget(content_);
}

SettingsFormSection& SettingsPane::addSection(SettingsFormSection* section) {
    auto* column = static_cast<QVBoxLayout*>(content_->layout());
    // Inserts just before the stretch: with two sections the count is 3, so the new one goes in at
    // index 2.
    column->insertWidget(column->count() - 1, section);
    publishWidth();
    return *section;
}

// The viewport is measured rather than the whole pane, so room taken by a vertical scroll bar is
// already left out.
int SettingsPane::paneWidth() const { return viewport()->width(); }

void SettingsPane::publishWidth() {
    for (auto* child : content_->findChildren<QWidget*>()) // the items have no meta-object of their own
        if (auto* item = dynamic_cast<SettingsPaneItem*>(child)) item->setPaneWidth(paneWidth());
}

// QAbstractScrollArea also delivers the viewport's own resizes here, so a scroll bar that takes or
// gives back room leads to new widths.
void SettingsPane::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    publishWidth();
}

} // namespace kadro
