/*
 * Lays out a fixed-height row with its label at the left and a stretch that pushes the control to
 * the right; the control can be swapped later without rebuilding the row.
 */
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/FormRow.h"

#include "Kadro2PanelUI/Style/PanelFont.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/FormLook.h"

#include <QHBoxLayout>
#include <QLabel>

namespace kadro {

FormRow::FormRow(const QString& label, int height, QWidget* control, QWidget* parent)
    : QWidget(parent), label_(new QLabel(label, this)), control_(control) {
    row_ = new QHBoxLayout(this);
    auto* row = row_;
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(0);
    label_->setFont(PanelFont::of(TextStyle::body, QFont::Medium));
    label_ink::tint(*label_, form_look::secondary());
    label_->setFixedWidth(130);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(label_);
    row->addSpacing(8);
    row->addStretch(1);
    control_->setParent(this);
    row->addWidget(control_);
    setFixedHeight(height);
}

// `control` must be neither null nor the current one, which is hidden and deleted here. Hiding
// comes first because `deleteLater` leaves the old widget alive for now, outside the layout, where
// it would still be drawn.
void FormRow::setControl(QWidget* control) {
    control->setParent(this);
    delete row_->replaceWidget(control_, control); // the layout's item of the old control is ours
    control->show();
    control_->hide();
    control_->deleteLater();
    control_ = control;
}

} // namespace kadro
