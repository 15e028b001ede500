/*
 * Creates a parentless label with the given font, wrapping and colour; the layout it is added to
 * takes it over.
 */
#include "Kadro2PanelUI/Views/Settings/SettingsLabel.h"

namespace kadro {

QLabel* SettingsLabel::make(const QString& text, TextStyle style, QFont::Weight weight, const QColor& colour,
                            bool wraps) {
    auto* label = new QLabel(text);
    label->setFont(PanelFont::of(style, weight));
    label->setWordWrap(wraps);
    QPalette palette = label->palette();
    // QLabel draws plain text with the WindowText role, so the other palette colours stay as they
    // were.
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

} // namespace kadro
