/*
 * Paints a clipped square with an icon in its middle and an outline on top, fading the colours of
 * both with one highlight level.
 */
#include "Kadro2PanelUI/Components/Cards/IconTile.h"

#include "Kadro2PanelUI/Components/Cards/CardPainting.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "NorviEditorEngine/Views/Icons/EditorIcons.h"

#include <QPainter>
#include <QPainterPath>

namespace kadro {

void IconTile::paint(QPainter& painter, const QPointF& topLeft, double size, const QString& systemName,
                     double highlight, const QWidget& widget) {
    const QRectF tile(topLeft, QSizeF(size, size));
    const double radius = cornerRadius(size);
    painter.save();
    QPainterPath clip;
    clip.addRoundedRect(tile, radius, radius);
    // Narrows a clip the caller has already set, such as the rounded frame of the drop zone,
    // instead of replacing it.
    painter.setClipPath(clip, Qt::IntersectClip);
    painter.fillRect(tile, PanelColors::grey(47.0 / 255));
    const double glyph = glyphSize(size);
    // A tile of 44 gets a glyph of 20, which starts 12 in from each edge.
    const QRectF glyphRect(tile.center() - QPointF(glyph / 2, glyph / 2), QSizeF(glyph, glyph));
    norvi::editor::EditorIcons::paint(
        painter, systemName, glyphRect,
        CardPainting::mix(PanelColors::secondaryLabel(widget), PanelColors::label(widget), highlight));
    // Drawn last, so the tile's fill cannot cover the line.
    CardPainting::strokeInside(painter, tile, radius, 1,
                               CardPainting::mix(PanelColors::white(20.0 / 255), PanelColors::accent(), highlight));
    painter.restore();
}

} // namespace kadro
