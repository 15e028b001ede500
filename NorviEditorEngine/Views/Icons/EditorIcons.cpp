/*
 * Renders SVG resources into one-colour images and draws them at the painter's resolution. paint()
 * converts the target rectangle to device pixels and asks for an image of that name, size, scale
 * and colour; a cache answers repeated requests, and a miss renders the SVG.
 */
#include "NorviEditorEngine/Views/Icons/EditorIcons.h"

#include <QCache>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace norvi::editor {
namespace {

const QString folder = QStringLiteral(":/norvi/icons/");

QString pathOf(const QString& name) { return folder + name + QStringLiteral(".svg"); }

// The icon drawn at the device's resolution into a mask, then filled with the colour through it; null
// for an unknown name. Kept per thread, as buttons repaint the same few icons every frame.
const QImage* tinted(const QString& name, QSize size, double scale, const QColor& colour) {
    // One cache for each thread needs no lock. It holds up to 256 images and owns them, so a
    // returned pointer is good only until a later insertion evicts its image.
    thread_local QCache<QString, QImage> images(256);
    const QString key = name + QLatin1Char('/') + QString::number(size.width()) + QLatin1Char('x') +
                        QString::number(size.height()) + QLatin1Char('@') + QString::number(scale) +
                        QLatin1Char('#') + QString::number(colour.rgba64(), 16);
    if (const QImage* kept = images.object(key)) return kept;
    QSvgRenderer renderer(pathOf(name));
    // A failure is not cached, so an unknown name is looked up again at the next call.
    if (!renderer.isValid()) return nullptr;
    auto* image = new QImage(size, QImage::Format_ARGB32_Premultiplied);
    image->fill(Qt::transparent);
    {
        QPainter mask(image);
        mask.setRenderHint(QPainter::Antialiasing);
        renderer.render(&mask);
        // SourceIn keeps the fill only where the icon has coverage: the SVG's own colours are
        // lost, its soft edges stay.
        mask.setCompositionMode(QPainter::CompositionMode_SourceIn);
        mask.fillRect(image->rect(), colour);
    }
    // Set after rendering, so that the SVG is drawn across the full pixel size. At a scale of 2, a
    // 32-pixel image then covers 16 points.
    image->setDevicePixelRatio(scale);
    images.insert(key, image);
    return image;
}

} // namespace

QStringList EditorIcons::names() {
    QStringList out;
    // Sorted by file name; cutting the last four characters turns "house.svg" into "house".
    for (const QString& file : QDir(folder).entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name))
        out << file.chopped(4);
    return out;
}

bool EditorIcons::contains(const QString& name) { return QFile::exists(pathOf(name)); }

void EditorIcons::paint(QPainter& painter, const QString& name, const QRectF& rect, const QColor& colour) {
    if (rect.isEmpty()) return;
    const double scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Rounding up keeps partly covered pixels: a width of 16.2 at scale 2 gives ceil(32.4) = 33.
    const QSize size(int(std::ceil(rect.width() * scale)), int(std::ceil(rect.height() * scale)));
    const QImage* image = tinted(name, size, scale, colour);
    if (image) painter.drawImage(rect.topLeft(), *image);
}

} // namespace norvi::editor
