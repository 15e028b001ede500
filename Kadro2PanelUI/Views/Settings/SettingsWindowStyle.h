#pragma once
// The settings window's palette and the style sheet that dresses its standard controls: selected rows
// of lists and tables filled with the accent colour, flat combo boxes on a translucent white face with
// rounded corners, and menu items (pop-ups and context menus) at least 120 × 24 with a rounded accent
// highlight. Applied to the window's controls only, so controls elsewhere keep their look and the
// window's other widgets keep the window's palette.
#include <QColor>
#include <QString>

class QWidget;

namespace kadro {

class SettingsWindowStyle {
public:
    SettingsWindowStyle() = delete;

    static constexpr int menuItemMinimumWidth = 120;
    static constexpr int menuItemHeight = 24;
    static constexpr int faceCornerRadius = 6;

    static QColor accent();
    // sRGB grey of white level 31/255.
    static QColor windowBackground();
    // White at 10 %.
    static QColor popupFace();

    static QString styleSheet();
    // The dark palette on `window`, the style sheet on the combo boxes and menus it holds (now and later)
    // and the accent on its lists' selections.
    static void apply(QWidget& window);
    // `widget` fills itself with the window background.
    static void fillWithBackground(QWidget& widget);
};

} // namespace kadro
