#include "Kadro2PanelUI/Views/SessionData/SettingsKit/SettingsNoteRow.h"

#include "Kadro2PanelUI/Components/Cards/CardPainting.h"
#include "Kadro2PanelUI/Style/PanelFont.h"

namespace kadro {

SettingsNoteRow::SettingsNoteRow(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setWordWrap(true);
    setFont(PanelFont::of(TextStyle::subheadline));
    setStyleSheet(QStringLiteral("color: %1").arg(CardPainting::tertiaryLabel(*this).name(QColor::HexArgb)));
    setContentsMargins(16, 8, 12, 4);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
}

} // namespace kadro
