/*
 * Stacks the explanation and, when one is given, a green confirmation line in a single column,
 * using SettingsLabel for both texts.
 */
#include "Kadro2PanelUI/Views/Settings/SettingsFootnote.h"

#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Components/Support/SymbolLabel.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"
#include "Kadro2PanelUI/Views/Settings/SettingsLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kadro {
SettingsFootnote::SettingsFootnote(const QString& text, std::optional<QString> confirmation, QWidget* parent)
    : SettingsPaneItem(parent), text_(SettingsLabel::make(text, TextStyle::caption, QFont::Normal, PanelColors::tertiaryInk(), true)) {
    auto* column = BoxLayouts::column(this, {}, 1);
    column->addWidget(text_);
    // Leaving early keeps confirmation_ null, which is how confirmationLine tells callers there is
    // no second line.
    if (!confirmation) return;
    const QColor green(50, 215, 75);
    confirmation_ = new QWidget;
    auto* line = BoxLayouts::row(confirmation_, {}, 0);
    // The symbol is one unit larger than the caption's point size.
    const int side = PanelFont::pointSize(TextStyle::caption) + 1;
    line->addWidget(new SymbolLabel("checkmark.circle.fill", side, green));
    // The row has no spacing, so the leading space is the gap after the symbol; the stretch gives
    // the text the remaining width.
    line->addWidget(SettingsLabel::make(" " + *confirmation, TextStyle::caption, QFont::DemiBold, green, true), 1);
    column->addWidget(confirmation_);
}

} // namespace kadro
