/*
 * Turns a tree of item values into a QMenu, one action per item and one nested menu per non-empty
 * submenu. The top menu and each nested one get the destructive style installed before they are
 * filled. Once built, the menu no longer needs the item list.
 */
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/TrackMenuPopup.h"

#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Views/Settings/SettingsSymbolIcon.h"
#include "NorviEditorEngine/Views/Ink/DestructiveMenuStyle.h"
#include "NorviEditorEngine/Views/Ink/EditorInk.h"

#include <QMenu>
#include <QPainter>
#include <QPixmap>

namespace kadro {
namespace {

// Calls itself for each submenu, so depth is bounded only by the item tree. An item with a submenu
// gets no triggered connection, so its own handler is not used.
void fillTrackMenu(QMenu& menu, const std::vector<TrackMenuItem>& items) {
    const bool dark = norvi::editor::EditorInk::isDark(menu);
    const QColor ink = menu.palette().color(QPalette::WindowText);
    for (const auto& item : items) {
        const QString title = QString::fromStdString(item.title);
        QAction* action = nullptr;
        if (!item.submenu.empty()) {
            QMenu* sub = menu.addMenu(title);
            norvi::editor::DestructiveMenuStyle::install(*sub);
            fillTrackMenu(*sub, item.submenu);
            action = sub->menuAction();
        } else {
            action = menu.addAction(title);
            // Copies the handler, because the item may be gone when the user clicks. An empty
            // handler makes the click do nothing instead of throwing.
            QObject::connect(action, &QAction::triggered, &menu, [run = item.handler] {
                if (run) run();
            });
        }
        const QColor tint = item.isDestructive ? norvi::editor::EditorInk::destructive(dark) : ink;
        if (item.swatch) action->setIcon(TrackMenuPopup::swatch(*item.swatch));
        else if (!item.symbol.empty()) action->setIcon(SettingsSymbolIcon::make(QString::fromStdString(item.symbol), tint));
        action->setIconVisibleInMenu(true);
        // Only a checked item is made checkable, so an unchecked one looks like a plain action and
        // not like an empty check box.
        action->setCheckable(item.isChecked);
        action->setChecked(item.isChecked);
        if (item.isDestructive) norvi::editor::DestructiveMenuStyle::markDestructive(*action);
    }
}

} // namespace

QMenu* TrackMenuPopup::make(const std::vector<TrackMenuItem>& items, QWidget& parent) {
    auto* menu = new QMenu(&parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    norvi::editor::DestructiveMenuStyle::install(*menu);
    fillTrackMenu(*menu, items);
    return menu;
}

QIcon TrackMenuPopup::swatch(std::uint32_t argb) {
    QIcon icon;
    // Renders 10 and 20 pixel versions. With the device pixel ratio set before painting starts,
    // both are drawn in the same 10 × 10 coordinates.
    for (int scale : {1, 2}) {
        QPixmap pixmap(10 * scale, 10 * scale);
        pixmap.fill(Qt::transparent);
        pixmap.setDevicePixelRatio(scale);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(PanelColors::kadroARGB(argb));
        painter.drawRoundedRect(QRectF(0, 0, 10, 10), 2, 2);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace kadro
