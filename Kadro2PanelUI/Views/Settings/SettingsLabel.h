#pragma once
// A text of a settings view in one of the panel's text styles and one colour.
#include "Kadro2PanelUI/Style/PanelFont.h"

#include <QColor>
#include <QLabel>

namespace kadro {

class SettingsLabel {
public:
    SettingsLabel() = delete;

    static QLabel* make(const QString& text, TextStyle style, QFont::Weight weight, const QColor& colour,
                        bool wraps = false);
};

} // namespace kadro
