#pragma once
#include <QColor>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

namespace norvi::editor {

// The one icon set of the panel and the editor: our own SVGs, named after the symbols they stand for
// ("house", "chevron.right"), in the Qt resource ":/norvi/icons". Drawn in one colour.
class EditorIcons {
public:
    static QStringList names();
    static bool contains(const QString& name);
    // Draws the named icon into `rect`, filled with `colour`; an unknown name draws nothing.
    static void paint(QPainter& painter, const QString& name, const QRectF& rect, const QColor& colour);
};

} // namespace norvi::editor
