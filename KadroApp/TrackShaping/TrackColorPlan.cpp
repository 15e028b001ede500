#include "KadroApp/TrackShaping/TrackColorPlan.h"

#include <algorithm>
#include <map>

namespace kadro {

namespace {

using Cells = TrackColorPlan::Cells;

// Stores `name` with its cell unless it is empty, taken or already stored; true when stored.
bool acceptColorCandidate(Cells& cells, const std::set<std::string>& taken, const std::string& name,
                          std::optional<ProToolsPaletteCell> cell) {
    if (name.empty() || taken.contains(name) || cells.contains(name)) return false;
    cells.emplace(name, cell);
    return true;
}

} // namespace

bool TrackColorPlan::paints(const Track& track) {
    return track.mediaType != MediaType::video &&
           !(track.clips.empty() && track.category == ClipCategory::unknown);
}

std::vector<TrackColorPlan::Entry> TrackColorPlan::entries(const Project& project,
                                                           const CategorySettings& settings,
                                                           ImportSettings::ColorStyle style,
                                                           const LiveName& liveName) {
    std::vector<Entry> out;
    std::set<std::string> seen;
    for (const auto& track : project.tracks) {
        if (!paints(track)) continue;
        auto name = liveName(track);
        if (!seen.insert(name).second) continue;
        const auto paint = TrackPaint::ofTrack(settings, style, project.clipTags(track), track.category);
        out.push_back({std::move(name), paint.cell, false});
    }
    return out;
}

TrackColorPlan::Cells TrackColorPlan::templateCells(const CategorySettings& settings,
                                                    ImportSettings::ColorStyle style,
                                                    const std::vector<ProToolsTrackInfo>& live,
                                                    const std::set<std::string>& taken) {
    Cells cells;
    std::map<std::string, ClipCategory> categories;
    // Subcategory rows first, so a track named by both a subcategory and its category takes the former.
    for (ClipCategory category : settings.order)
        for (const auto& id : settings.orderedBucketIDs(category)) {
            const auto row = settings.bucketRows.find(id);
            if (row == settings.bucketRows.end() || !row->second.templateTrack) continue;
            if (acceptColorCandidate(cells, taken, *row->second.templateTrack,
                                     TrackPaint::ofBucket(settings, style, id, category).cell))
                categories.emplace(*row->second.templateTrack, category);
        }
    for (ClipCategory category : settings.order) {
        const auto row = settings.categoryRows.find(category);
        if (row == settings.categoryRows.end() || !row->second.templateTrack) continue;
        if (acceptColorCandidate(cells, taken, *row->second.templateTrack,
                                 TrackPaint::ofCategory(settings, style, category).cell))
            categories.emplace(*row->second.templateTrack, category);
    }
    std::map<std::string, std::set<ClipCategory>> folderContents;
    for (const auto& track : live)
        if (const auto found = categories.find(track.name);
            !track.parentFolder.empty() && found != categories.end())
            folderContents[track.parentFolder].insert(found->second);
    for (const auto& [folder, held] : folderContents) {
        if (held.size() != 1) continue;
        const ClipCategory category = *held.begin();
        acceptColorCandidate(cells, taken, folder, TrackPaint::ofCategory(settings, style, category).cell);
    }
    return cells;
}

std::vector<TrackColorPlan::Entry> TrackColorPlan::templateEntries(const CategorySettings& settings,
                                                                   ImportSettings::ColorStyle style,
                                                                   const std::vector<ProToolsTrackInfo>& live,
                                                                   const std::set<std::string>& taken) {
    const auto cells = templateCells(settings, style, live, taken);
    std::vector<Entry> out;
    for (const auto& track : live)
        if (const auto found = cells.find(track.name); found != cells.end())
            out.push_back({track.name, found->second, ProToolsTrackInfo::isFolder(track.kind)});
    return out;
}

std::vector<TrackColorPlan::CellGroup> TrackColorPlan::groupedByCell(const std::vector<Entry>& entries) {
    std::vector<CellGroup> groups;
    for (const auto& entry : entries) {
        if (!entry.cell) continue;
        auto group = std::find_if(groups.begin(), groups.end(),
                                  [&](const CellGroup& g) { return g.cell == *entry.cell; });
        if (group == groups.end()) group = groups.insert(groups.end(), CellGroup{*entry.cell, {}});
        group->names.push_back(entry.name);
    }
    return groups;
}

std::optional<std::int64_t> TrackColorPlan::paletteIndex(ProToolsPaletteCell of, std::int64_t paletteCount) {
    const std::int64_t columns = paletteCount > 0 ? (paletteCount + paletteRows - 1) / paletteRows : 0;
    if (columns <= 0 || of.row < 1 || of.row > paletteRows || of.column < 1 || of.column > columns)
        return std::nullopt;
    const std::int64_t index = (of.row - 1) * columns + (of.column - 1);
    if (index >= paletteCount) return std::nullopt;
    return index;
}

} // namespace kadro
