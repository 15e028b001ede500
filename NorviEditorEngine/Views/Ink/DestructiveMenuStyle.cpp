/*
 * Recolours marked menu items while they are painted. The mark is a dynamic property on the
 * action; drawControl finds the action belonging to the item, and if it is marked and enabled,
 * passes the base style a copy of the option with a red palette.
 */
#include "NorviEditorEngine/Views/Ink/DestructiveMenuStyle.h"

#include "NorviEditorEngine/Views/Ink/EditorInk.h"

#include <QAction>
#include <QMenu>
#include <QStyleOptionMenuItem>

namespace norvi::editor {

namespace {

constexpr const char* destructiveProperty = "destructive";

bool isDestructiveItem(const QStyleOption& option, const QWidget* widget) {
    const auto* menu = qobject_cast<const QMenu*>(widget);
    if (!menu || !(option.state & QStyle::State_Enabled)) return false;
    // The style option does not carry its action, so the action is found by the item's position in
    // the menu.
    const QAction* action = menu->actionAt(option.rect.center());
    return action && action->property(destructiveProperty).toBool();
}

} // namespace

void DestructiveMenuStyle::markDestructive(QAction& action) {
    action.setProperty(destructiveProperty, true);
}

void DestructiveMenuStyle::install(QMenu& menu) {
    auto* style = new DestructiveMenuStyle;
    // setStyle does not take ownership, so the menu is made the parent and deletes the style with
    // itself.
    style->setParent(&menu);
    menu.setStyle(style);
}

void DestructiveMenuStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                       const QWidget* widget) const {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element != CE_MenuItem || !item || !isDestructiveItem(*option, widget))
        return QProxyStyle::drawControl(element, option, painter, widget);
    QStyleOptionMenuItem red(*item);
    // widget is not null here, because isDestructiveItem is true only for a QMenu.
    const QColor ink = EditorInk::destructive(EditorInk::isDark(*widget));
    // Base styles differ in which role they use for item text, so the three foreground roles get
    // the same ink.
    for (const auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        red.palette.setColor(role, ink);
    red.palette.setColor(QPalette::Highlight, ink);
    QProxyStyle::drawControl(element, &red, painter, widget);
}

} // namespace norvi::editor
