#include "NorviEditorEngine/Views/Icons/EditorIcons.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace norvi::editor {
namespace {

const QString folder = QStringLiteral(":/norvi/icons/");

QString pathOf(const QString& name) { return folder + name + QStringLiteral(".svg"); }

} // namespace

QStringList EditorIcons::names() {
    QStringList out;
    for (const QString& file : QDir(folder).entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name))
        out << file.chopped(4);
    return out;
}

bool EditorIcons::contains(const QString& name) { return QFile::exists(pathOf(name)); }

void EditorIcons::paint(QPainter& painter, const QString& name, const QRectF& rect, const QColor& colour) {
    QSvgRenderer renderer(pathOf(name));
    if (!renderer.isValid() || rect.isEmpty()) return;
    // Drawn at the device's resolution into a mask, then filled with the colour through it.
    const double scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    QImage image(QSize(int(std::ceil(rect.width() * scale)), int(std::ceil(rect.height() * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter mask(&image);
        mask.setRenderHint(QPainter::Antialiasing);
        renderer.render(&mask);
        mask.setCompositionMode(QPainter::CompositionMode_SourceIn);
        mask.fillRect(image.rect(), colour);
    }
    image.setDevicePixelRatio(scale);
    painter.drawImage(rect.topLeft(), image);
}

} // namespace norvi::editor
