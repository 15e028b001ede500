#pragma once
// An icon of the icon set as a QIcon in one colour, for items of combo boxes and menus.
#include <QColor>
#include <QIcon>

namespace kadro {

class SettingsSymbolIcon {
public:
    SettingsSymbolIcon() = delete;
    static QIcon make(const QString& name, const QColor& colour, int side = 16);
};

} // namespace kadro
