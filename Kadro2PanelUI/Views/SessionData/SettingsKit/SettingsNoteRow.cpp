/*
 * Sets up a word-wrapped label in the small, tertiary text style.
 */
#include "Kadro2PanelUI/Views/SessionData/SettingsKit/SettingsNoteRow.h"

#include "Kadro2PanelUI/Components/Cards/CardPainting.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Style/PanelFont.h"

namespace kadro {

SettingsNoteRow::SettingsNoteRow(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setWordWrap(true);
    setFont(PanelFont::of(TextStyle::subheadline));
    PanelColors::setTextColour(*this, CardPainting::tertiaryLabel(*this));
    // The left margin of 16 is the one `SettingsRowFrame` uses, so the note lines up with the row
    // labels.
    setContentsMargins(16, 8, 12, 4);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
}

} // namespace kadro
