/*
 * Builds a settings line by stacking the title and optional subtitle in a column, then placing
 * that column and the control side by side in a row.
 */
#include "Kadro2PanelUI/Views/Settings/SettingsRow.h"

#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"
#include "Kadro2PanelUI/Views/Settings/SettingsLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kadro {

SettingsRow::SettingsRow(const QString& title, std::optional<QString> subtitle, QWidget* control, QWidget* parent)
    : SettingsPaneItem(parent), title_(new QLabel(title)), control_(control) {
    auto* row = BoxLayouts::row(this, {}, 12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    title_->setFont(PanelFont::of(TextStyle::body));
    texts->addWidget(title_);
    if (subtitle) {
        subtitle_ = SettingsLabel::make(*subtitle, TextStyle::caption, QFont::Normal, PanelColors::white(0.55), true);
        texts->addWidget(subtitle_);
    }
    // Stretch 1 against the control's 0 gives spare width to the texts, which pushes the control
    // to the trailing edge.
    row->addLayout(texts, 1);
    row->addSpacing(12);
    // A null control leaves a row of text alone.
    if (control_) row->addWidget(control_, 0, Qt::AlignVCenter);
}

} // namespace kadro
