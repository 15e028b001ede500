/*
 * Paints a sheet's flat grey background at a width fixed on construction and builds its title
 * label, which is created without a parent, so the caller has to place it in a layout or delete
 * it.
 */
#include "Kadro2PanelUI/Views/Visualizer/ClipPanel/SheetFrame.h"

#include "Kadro2PanelUI/Shell/PanelFont.h"
#include "Kadro2PanelUI/Views/Visualizer/LabelInk.h"

#include <QLabel>
#include <QPainter>

namespace kadro {

SheetFrame::SheetFrame(int width, QWidget* parent) : QWidget(parent) {
    setFixedWidth(width);
}

QLabel* SheetFrame::title(const QString& text) {
    auto* label = new QLabel(text);
    label->setFont(PanelFont::of(TextStyle::title2, QFont::DemiBold));
    label_ink::tint(*label, label_ink::primary());
    return label;
}

void SheetFrame::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), PanelColors::grey(55.0 / 255));
}

} // namespace kadro
