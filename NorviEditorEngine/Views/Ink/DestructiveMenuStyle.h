#pragma once

#include <QProxyStyle>

class QMenu;

namespace norvi::editor {

// Draws the enabled menu items whose action carries the "destructive" property in the destructive
// red; every other item is drawn by the base style.
class DestructiveMenuStyle : public QProxyStyle {
public:
    // Marks `action` destructive.
    static void markDestructive(QAction& action);
    // Gives `menu` this style (owned by the menu).
    static void install(QMenu& menu);

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

} // namespace norvi::editor
