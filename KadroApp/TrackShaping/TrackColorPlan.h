#pragma once
// Which tracks the colour-and-name step paints, with which palette cell, and where a cell sits in the
// colour list Pro Tools reports. Pure functions of their arguments.
#include "KadroShared/Core/Protocols/ProToolsTrackInfo.h"
#include "KadroShared/Models/Project/Project.h"
#include "KadroShared/Models/Settings/CategorySettings.h"
#include "KadroShared/Models/Settings/ImportSettings.h"
#include "KadroShared/Models/Settings/TrackPaint.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kadro {

struct TrackColorPlan {
    // One track or folder to colour; no cell means "no colour".
    struct Entry {
        std::string name;
        std::optional<ProToolsPaletteCell> cell;
        bool isFolder = false;
        bool operator==(const Entry&) const = default;
    };
    struct CellGroup {
        ProToolsPaletteCell cell;
        std::vector<std::string> names;
        bool operator==(const CellGroup&) const = default;
    };
    using LiveName = std::function<std::string(const Track&)>;
    // Track or folder name to its cell; a name held with no cell is set to "no colour".
    using Cells = std::map<std::string, std::optional<ProToolsPaletteCell>>;

    static constexpr ProToolsPaletteCell defaultCell = TrackPaint::defaultCell;
    static constexpr std::int64_t paletteRows = 3;

    // Whether the step paints the track: not a video track, nor one without clips whose category is
    // unknown (nothing says what colour it should have, so it keeps its own).
    static bool paints(const Track& track);
    // One entry per painted track in project order, under its live name; the first track of a name wins.
    static std::vector<Entry> entries(const Project& project, const CategorySettings& settings,
                                      ImportSettings::ColorStyle style, const LiveName& liveName);
    // The cells the step gives template tracks: each one the settings name (a subcategory's row before
    // its category's), and each folder of `live` holding such tracks of one category only, leaving out
    // `taken` names. A template track the settings do not name is absent: it keeps the colour it bears.
    static Cells templateCells(const CategorySettings& settings, ImportSettings::ColorStyle style,
                               const std::vector<ProToolsTrackInfo>& live,
                               const std::set<std::string>& taken);
    // Template tracks and template folders of `live` with a cell of templateCells, in session order.
    static std::vector<Entry> templateEntries(const CategorySettings& settings, ImportSettings::ColorStyle style,
                                              const std::vector<ProToolsTrackInfo>& live,
                                              const std::set<std::string>& taken);
    // Entries with a cell, grouped by cell in the order each cell first shows.
    static std::vector<CellGroup> groupedByCell(const std::vector<Entry>& entries);
    // 0-based position of the cell in a palette of 3 rows holding `paletteCount` colours.
    static std::optional<std::int64_t> paletteIndex(ProToolsPaletteCell of, std::int64_t paletteCount);
};

} // namespace kadro
