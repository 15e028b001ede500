#pragma once
// How a track is painted in Pro Tools: the palette cell its category settings give it under the
// import's colour style, and the colour that cell shows. The import paints with the cell; the panel
// shows the same colour wherever it stands for a track that lands.
#include "KadroShared/Models/Settings/CategorySettings.h"
#include "KadroShared/Models/Settings/ImportSettings.h"
#include "KadroShared/Models/Settings/ProToolsPaletteCell.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kadro {

struct TrackPaint {
    using Style = ImportSettings::ColorStyle;
    // Pro Tools' own default track colour.
    static constexpr ProToolsPaletteCell defaultCell{3, 22};

    std::optional<ProToolsPaletteCell> cell; // none: no colour

    // The cell under `style`, given the colour and cell the settings give (a colour of 0 means none).
    static TrackPaint styled(Style style, std::uint32_t color, ProToolsPaletteCell cell);
    // A track whose clips carry `tags`, in a category.
    static TrackPaint ofTrack(const CategorySettings& settings, Style style,
                              const CategorySettings::ClipTags& tags, ClipCategory category);
    static TrackPaint ofCategory(const CategorySettings& settings, Style style, ClipCategory category);
    // A track routed to a subcategory's row: its own colour and cell, else its category's.
    static TrackPaint ofBucket(const CategorySettings& settings, Style style, const std::string& id,
                               ClipCategory category);

    // The cell's colour in the current palette; 0 without a cell or for a cell outside the palette.
    std::uint32_t argb() const;

    bool operator==(const TrackPaint&) const = default;
};

} // namespace kadro
