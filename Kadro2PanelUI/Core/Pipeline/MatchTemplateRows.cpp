#include "Kadro2PanelUI/Core/Pipeline/MatchTemplateRows.h"

#include "Kadro2PanelUI/Core/Timeline/EngineTimelinePlanner.h"
#include "KadroApp/TrackShaping/TrackColorPlan.h"
#include "KadroShared/Core/Utils/StereoSuffix.h"
#include "KadroShared/Core/Utils/UnicodeText.h"
#include "KadroShared/Models/Settings/TrackPaint.h"

#include <algorithm>
#include <string_view>

namespace kadro {

namespace {

using MatchRow = MatchTemplateRows::Row;

// The template track a track is itself, its letter case aside: the job never routes such a track.
std::optional<std::string> ownTemplateTrack(const std::string& name, const CategorySettings& settings) {
    const auto lower = UnicodeText::lowerCased(name);
    for (const auto& templateName : settings.allTemplateTrackNames())
        if (UnicodeText::lowerCased(templateName) == lower) return templateName;
    return std::nullopt;
}

MatchRow matchRowOf(const std::vector<const Track*>& tracks, std::string name, const Project& project,
                    const CategorySettings& settings, ImportSettings::ColorStyle colorStyle) {
    const Track& first = *tracks.front();
    CategorySettings::ClipTags tags;
    MatchRow row;
    row.id = first.id;
    for (const Track* t : tracks) {
        row.members.push_back(t->id);
        const auto own = project.clipTags(*t);
        tags.insert(tags.end(), own.begin(), own.end());
    }
    row.name = std::move(name);
    row.category = first.category;
    // Tracks the job leaves unpainted show no colour of ours.
    const bool painted =
        std::any_of(tracks.begin(), tracks.end(), [](const Track* t) { return TrackColorPlan::paints(*t); });
    row.colorARGB = painted ? TrackPaint::ofTrack(settings, colorStyle, tags, first.category).argb() : 0;
    const auto own = ownTemplateTrack(first.name, settings);
    row.categoryDefault = own ? own : settings.templateTrack(tags, first.category);
    row.sourceAAFName = first.sourceAAFName;
    return row;
}

} // namespace

std::vector<MatchRow> MatchTemplateRows::rows(const std::optional<Project>& project,
                                              const CategorySettings& settings,
                                              std::optional<ImportSettings::NamingStyle> namingStyle,
                                              ImportSettings::ColorStyle colorStyle,
                                              const std::set<std::string>& kept) {
    if (!project) return {};
    // Pairs are found by the tracks' own names; rows show each name as the session will bear it.
    std::vector<std::string> names;
    auto unstyled = settings.allTemplateTrackNames();
    unstyled.insert(kept.begin(), kept.end());
    if (namingStyle)
        names = EngineTimelinePlanner::shownNames(*project, *namingStyle, unstyled);
    else
        for (const auto& t : project->tracks) names.push_back(t.name);
    std::vector<const Track*> audio;
    std::unordered_map<const Track*, const std::string*> shown;
    std::unordered_map<std::string, const Track*> byLowerName; // the first track of each name
    for (std::size_t i = 0; i < project->tracks.size(); ++i) {
        const auto& t = project->tracks[i];
        if (t.mediaType != MediaType::audio) continue;
        audio.push_back(&t);
        shown.emplace(&t, &names[i]);
        byLowerName.try_emplace(UnicodeText::lowerCased(t.name), &t);
    }

    std::vector<MatchRow> out;
    for (const Track* t : audio) {
        const std::string& shownName = *shown.at(t);
        auto single = [&] { out.push_back(matchRowOf({t}, shownName, *project, settings, colorStyle)); };
        const auto side = StereoSuffix::of(t->name);
        if (!settings.mergesMonoPairs(t->category) || !side || side->base.empty()) {
            single();
            continue;
        }
        // The side suffixes are ASCII, so the lower-cased name ends in the same two bytes.
        const std::string lower = UnicodeText::lowerCased(t->name);
        const std::string partnerKey = lower.substr(0, lower.size() - 2) + side->lowerPartner();
        const auto partner = byLowerName.find(partnerKey);
        if (partner == byLowerName.end()) {
            single();
        } else if (side->isLeft) { // a right side with its left partner is shown on the left's row
            // The style keeps the side suffix's two bytes, so the shown base is the name less them.
            std::string base = shownName.substr(0, shownName.size() >= 2 ? shownName.size() - 2 : 0);
            out.push_back(matchRowOf({t, partner->second}, std::move(base), *project, settings, colorStyle));
        }
    }
    return out;
}

bool MatchTemplateRows::startsGroup(const std::vector<Row>& rows, std::int64_t index) {
    if (index < 0 || index >= static_cast<std::int64_t>(rows.size())) return false;
    const auto& row = rows[static_cast<std::size_t>(index)];
    if (!row.sourceAAFName) return false;
    if (index == 0) return true;
    const auto& before = rows[static_cast<std::size_t>(index - 1)];
    return !before.sourceAAFName || *before.sourceAAFName != *row.sourceAAFName;
}

MatchTemplateRows::Routings MatchTemplateRows::routings(Routings table,
                                                        const std::optional<std::string>& name,
                                                        const std::vector<Row>& rows) {
    for (const auto& row : rows)
        for (const auto& member : row.members)
            table[member] = name.value_or("");
    return table;
}

std::optional<MatchTemplateRows::Recategorisation>
MatchTemplateRows::recategorisation(const std::optional<std::string>& name, const std::vector<Row>& rows,
                                    const CategorySettings& settings) {
    if (!name || name->empty()) return std::nullopt;
    auto category = settings.category(*name);
    if (!category) return std::nullopt;
    Recategorisation result{*category, {}};
    for (const auto& row : rows) {
        if (row.category == *category || row.categoryDefault == *name) continue;
        result.tracks.insert(row.members.begin(), row.members.end());
    }
    if (result.tracks.empty()) return std::nullopt;
    return result;
}

} // namespace kadro
