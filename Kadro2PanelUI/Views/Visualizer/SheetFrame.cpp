/*
 * Fixes a sheet body's width, paints it in one colour and builds its title label.
 */
#include "Kadro2PanelUI/Views/Visualizer/SheetFrame.h"

#include "Kadro2PanelUI/Style/PanelFont.h"
#include "Kadro2PanelUI/Views/Visualizer/LabelInk.h"

#include <QLabel>
#include <QPainter>

namespace kadro {

SheetFrame::SheetFrame(int width, QColor fill, QWidget* parent) : QWidget(parent), fill_(std::move(fill)) {
    setFixedWidth(width);
}

// The label has no parent yet: the caller must place it in a widget or layout, or delete it.
QLabel* SheetFrame::title(const QString& text) {
    auto* label = new QLabel(text);
    label->setFont(PanelFont::of(TextStyle::title2, QFont::DemiBold));
    label_ink::tint(*label, label_ink::primary());
    return label;
}

void SheetFrame::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), fill_);
}

} // namespace kadro
