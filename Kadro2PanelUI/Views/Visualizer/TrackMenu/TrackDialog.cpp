/*
 * Stacks a bold title and the added elements in one column, whose layout fixes the dialog's size
 * to its contents.
 */
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/TrackDialog.h"

#include "Kadro2PanelUI/Style/PanelFont.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/FormLook.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kadro {

TrackDialog::TrackDialog(const QString& title, int width, QWidget* parent)
    : SheetFrame(width, form_look::dialogBackground(), parent), title_(new QLabel(title, this)),
      stack_(new QVBoxLayout(this)) {
    stack_->setContentsMargins(24, 20, 24, 16);
    stack_->setSpacing(16);
    stack_->setSizeConstraint(QLayout::SetFixedSize);
    title_->setFont(PanelFont::of(TextStyle::title2, QFont::Bold));
    label_ink::tint(*title_, form_look::primary());
    stack_->addWidget(title_, 0, Qt::AlignLeft);
}

void TrackDialog::add(QWidget* element) {
    // The 48 is the 24-point left and right margins together: with width() at 400 an element gets
    // 352. Change it along with the margins.
    element->setFixedWidth(width() - 48);
    stack_->addWidget(element);
}

} // namespace kadro
