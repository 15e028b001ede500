#include "Kadro2PanelUI/Views/Visualizer/ClipPanel/InfoRow.h"

#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Components/Support/LineClamp.h"
#include "Kadro2PanelUI/Style/PanelFont.h"
#include "Kadro2PanelUI/Views/Visualizer/LabelInk.h"

#include <QHBoxLayout>
#include <QLabel>

namespace kadro {

InfoRow::InfoRow(const QString& label, QWidget* value, QWidget* parent)
    : QWidget(parent), label_(new QLabel(label, this)), value_(value) {
    auto* row = BoxLayouts::row(this, {0, 6, 0, 6}, 12);
    label_->setFont(PanelFont::of(TextStyle::subheadline));
    label_->setFixedWidth(96);
    label_->setWordWrap(true);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label_ink::tint(*label_, label_ink::tertiary());
    row->addWidget(label_, 0, Qt::AlignTop);
    value_->setParent(this);
    value_->setFixedWidth(valueWidth);
    row->addWidget(value_, 0, Qt::AlignTop);
}

InfoRow* InfoRow::text(const QString& label, const QString& value, const QColor& colour) {
    auto* shown = new QLabel;
    shown->setFont(PanelFont::of(TextStyle::callout));
    shown->setTextFormat(Qt::PlainText);
    shown->setAlignment(Qt::AlignRight | Qt::AlignTop);
    shown->setText(clampedLines(value, shown->font(), valueWidth, 2));
    label_ink::tint(*shown, colour);
    return new InfoRow(label, shown);
}

} // namespace kadro
