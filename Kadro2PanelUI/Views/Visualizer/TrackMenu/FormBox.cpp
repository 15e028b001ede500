/*
 * Stacks rows top to bottom in a margin-free, gap-free column on a rounded plate, so any inset or
 * divider must come from the rows.
 */
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/FormBox.h"

#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/FormLook.h"

#include <QVBoxLayout>

namespace kadro {

FormBox::FormBox(QWidget* parent)
    : RoundedPlate({form_look::boxFill(), form_look::boxBorder(), 0.5, 8}, parent), stack_(new QVBoxLayout(this)) {
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->setSpacing(0);
}

void FormBox::add(QWidget* row) {
    stack_->addWidget(row);
}

} // namespace kadro
