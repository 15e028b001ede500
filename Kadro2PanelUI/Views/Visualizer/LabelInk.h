#pragma once
// The label, secondary and tertiary text colours of the visualiser's dark panels and dialogs.
#include "Kadro2PanelUI/Style/PanelColors.h"

#include <QLineEdit>

namespace kadro::label_ink {

inline QColor primary() { return PanelColors::white(0.85); }
inline QColor secondary() { return PanelColors::secondaryInk(); }
inline QColor tertiary() { return PanelColors::tertiaryInk(); }

// Gives `widget`'s text the colour.
inline void tint(QWidget& widget, const QColor& colour) {
    QPalette ink = widget.palette();
    ink.setColor(QPalette::WindowText, colour);
    ink.setColor(QPalette::Text, colour);
    widget.setPalette(ink);
}

// A line edit without frame or background of its own, its text in `colour`.
inline void plainField(QLineEdit& field, const QColor& colour) {
    field.setFrame(false);
    QPalette ink = field.palette();
    ink.setColor(QPalette::Text, colour);
    ink.setColor(QPalette::Base, Qt::transparent);
    ink.setColor(QPalette::PlaceholderText, tertiary());
    field.setPalette(ink);
}

} // namespace kadro::label_ink
