/*
 * Turns category settings and a colour style into a palette cell, and that cell into a colour. The
 * lookups by clip tags, category and subcategory row differ only in where they find the colour and
 * the cell. All of them end in one function that applies the style.
 */
#include "KadroShared/Models/Settings/TrackPaint.h"

#include "KadroShared/Models/Settings/ProToolsPalette.h"

namespace kadro {

TrackPaint TrackPaint::styled(Style style, std::uint32_t color, ProToolsPaletteCell cell) {
    switch (style) {
    case Style::colorPalette:
        // The colour only decides whether there is paint at all; the cell is what gets painted, so
        // a colour of 0 drops even a valid cell.
        return {color == 0 ? std::nullopt : std::optional(cell)};
    case Style::proToolsDefault:
        return {defaultCell};
    case Style::none:
        return {};
    }
    return {};
}

TrackPaint TrackPaint::ofTrack(const CategorySettings& settings, Style style,
                               const CategorySettings::ClipTags& tags, ClipCategory category) {
    return styled(style, settings.color(tags, category), settings.proToolsColor(tags, category));
}

TrackPaint TrackPaint::ofCategory(const CategorySettings& settings, Style style, ClipCategory category) {
    return styled(style, settings.color(category), settings.proToolsColor(category));
}

TrackPaint TrackPaint::ofBucket(const CategorySettings& settings, Style style, const std::string& id,
                                ClipCategory category) {
    const auto row = settings.bucketRows.find(id);
    // A row can exist without a cell of its own, so both are tested before the category's cell
    // steps in.
    const auto cell = row != settings.bucketRows.end() && row->second.proToolsColor
                          ? *row->second.proToolsColor
                          : settings.proToolsColor(category);
    return styled(style, settings.bucketColor(id, category), cell);
}

std::uint32_t TrackPaint::argb() const {
    if (!cell) return 0;
    const auto index = ProToolsPalette::index(*cell);
    return index ? ProToolsPalette::colors[*index] : 0;
}

} // namespace kadro
