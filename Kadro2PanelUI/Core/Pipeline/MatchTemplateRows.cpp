/*
 * Builds the rows in which audio tracks are matched to template tracks, and works out what a
 * choice made on those rows changes. rows() joins the two sides of a mono pair into one row and
 * keeps both ids in `members`. routings() and recategorisation() go through `members`, so both
 * sides of a pair follow one choice. Rows and landedTemplate() take template colours from the same
 * lookup, so the two agree.
 */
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
    // The result is the template's spelling, not the track's, so it can be compared directly with
    // other template names.
    const auto lower = UnicodeText::lowerCased(name);
    for (const auto& templateName : settings.allTemplateTrackNames())
        if (UnicodeText::lowerCased(templateName) == lower) return templateName;
    return std::nullopt;
}

// The template's tracks as the colour step reads them from the session.
std::vector<ProToolsTrackInfo> templateAsLive(const std::vector<TemplateTrack>& tracks) {
    std::vector<ProToolsTrackInfo> live;
    for (const auto& t : tracks) {
        ProToolsTrackInfo info;
        info.name = t.name;
        info.kind = t.kind == TemplateTrack::Kind::folder ? ProToolsTrackInfo::Kind::basicFolder
                                                          : ProToolsTrackInfo::Kind::audio;
        info.parentFolder = t.parentFolder.value_or("");
        live.push_back(std::move(info));
    }
    return live;
}

// The colour each template track lands in, by its exact name as the colour step matches it.
class LandedTemplateColours {
public:
    LandedTemplateColours(const std::vector<TemplateTrack>& tracks, const CategorySettings& settings,
                          ImportSettings::ColorStyle colorStyle)
        : cells_(TrackColorPlan::templateCells(settings, colorStyle, templateAsLive(tracks), {})),
          names_(settings.allTemplateTrackNames()) {
        // Names known to the settings and names in the template both count as template tracks. If
        // the template repeats a name, emplace keeps the colour of its first track.
        for (const auto& t : tracks) {
            names_.insert(t.name);
            own_.emplace(t.name, t.colorARGB);
        }
    }

    bool isTemplate(const std::string& name) const { return names_.contains(name); }

    std::optional<std::uint32_t> colour(const std::string& name) const {
        // A planned cell outranks the track's own colour even when it holds no paint: a value of 0
        // gives no colour instead of falling back to `own_`.
        if (const auto cell = cells_.find(name); cell != cells_.end()) {
            const auto argb = TrackPaint{cell->second}.argb();
            return argb == 0 ? std::nullopt : std::optional<std::uint32_t>(argb);
        }
        const auto own = own_.find(name);
        return own == own_.end() ? std::nullopt : own->second;
    }

private:
    TrackColorPlan::Cells cells_;
    std::set<std::string> names_;
    std::unordered_map<std::string, std::optional<std::uint32_t>> own_;
};

MatchRow matchRowOf(const std::vector<const Track*>& tracks, std::string name, const Project& project,
                    const CategorySettings& settings, ImportSettings::ColorStyle colorStyle,
                    const LandedTemplateColours& templates) {
    // `tracks` must not be empty. The first one gives the row its id, category and source AAF
    // name, while the clip tags are gathered from all of them.
    const Track& first = *tracks.front();
    CategorySettings::ClipTags tags;
    MatchRow row;
    row.id = first.id;
    for (const Track* t : tracks) {
        row.members.push_back(t->id);
        const auto own = project.clipTags(*t);
        tags.insert(tags.end(), own.begin(), own.end());
    }
    row.category = first.category;
    // Tracks the job leaves unpainted show no colour of ours.
    const bool painted =
        std::any_of(tracks.begin(), tracks.end(), [](const Track* t) { return TrackColorPlan::paints(*t); });
    // One painted member is enough to give the whole row a colour; 0 stands for none.
    row.colorARGB = painted ? TrackPaint::ofTrack(settings, colorStyle, tags, first.category).argb() : 0;
    // The colour step leaves a template's track to the template's colours.
    if (templates.isTemplate(name)) row.colorARGB = templates.colour(name).value_or(0);
    const auto own = ownTemplateTrack(first.name, settings);
    // Looks at the first track's own name rather than the shown one; only when no template track
    // bears that name do the settings choose by tags and category.
    row.categoryDefault = own ? own : settings.templateTrack(tags, first.category);
    row.sourceAAFName = first.sourceAAFName;
    row.name = std::move(name);
    return row;
}

} // namespace

std::vector<MatchRow> MatchTemplateRows::rows(const std::optional<Project>& project,
                                              const CategorySettings& settings,
                                              std::optional<ImportSettings::NamingStyle> namingStyle,
                                              ImportSettings::ColorStyle colorStyle,
                                              const std::set<std::string>& kept,
                                              const std::vector<TemplateTrack>& templateTracks) {
    if (!project) return {};
    const LandedTemplateColours templates(templateTracks, settings, colorStyle);
    // Pairs are found by the tracks' own names; rows show each name as the session will bear it.
    std::vector<std::string> names;
    // Template names and the names in `kept` are handed to the planner together as its unstyled
    // set. Without a naming style the tracks' own names are shown.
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
        // `names` runs parallel to all project tracks, not just the audio ones, hence the index
        // `i`. The map keeps pointers into it, so `names` must not grow from here on.
        shown.emplace(&t, &names[i]);
        // Only audio tracks can become partners, and of several tracks whose names differ only in
        // case the first one is found.
        byLowerName.try_emplace(UnicodeText::lowerCased(t.name), &t);
    }

    std::vector<MatchRow> out;
    for (const Track* t : audio) {
        const std::string& shownName = *shown.at(t);
        auto single = [&] {
            out.push_back(matchRowOf({t}, shownName, *project, settings, colorStyle, templates));
        };
        const auto side = StereoSuffix::of(t->name);
        // A track stands alone when its category does not merge pairs, when its name has no side,
        // or when nothing is left of the name besides the suffix.
        if (!settings.mergesMonoPairs(t->category) || !side || side->base.empty()) {
            single();
            continue;
        }
        // The side suffixes are ASCII, so the lower-cased name ends in the same two bytes.
        const std::string lower = UnicodeText::lowerCased(t->name);
        // Swaps the last two bytes for the other side's suffix, so a name of seven bytes keeps its
        // first five. Both the key and the map are lower-cased, which lets partners differ in
        // letter case.
        const std::string partnerKey = lower.substr(0, lower.size() - 2) + side->lowerPartner();
        const auto partner = byLowerName.find(partnerKey);
        if (partner == byLowerName.end()) {
            single();
        } else if (side->isLeft) { // a right side with its left partner is shown on the left's row
            // The style keeps the side suffix's two bytes, so the shown base is the name less them.
            std::string base = shownName.substr(0, shownName.size() >= 2 ? shownName.size() - 2 : 0);
            out.push_back(
                matchRowOf({t, partner->second}, std::move(base), *project, settings, colorStyle, templates));
        }
    }
    return out;
}

std::vector<TemplateTrack> MatchTemplateRows::landedTemplate(std::vector<TemplateTrack> tracks,
                                                             const CategorySettings& settings,
                                                             ImportSettings::ColorStyle colorStyle) {
    // The lookup copies the tracks' colours when it is built, so the loop can overwrite them
    // without changing later answers.
    const LandedTemplateColours landed(tracks, settings, colorStyle);
    for (auto& t : tracks)
        t.colorARGB = landed.colour(t.name);
    return tracks;
}

// For rows from the AAFs A, A, B, none, B the answer is true at 0, 2 and 4: a row without an AAF
// starts no group but does end one. An index outside the rows gives false.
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
    // Only the members of the given rows are written; other entries of the table stay. With no
    // name the members are still entered, with an empty text, instead of being erased.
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
        // A row already in the category needs no change, and a row whose default is the chosen
        // template track keeps its category as well.
        if (row.category == *category || row.categoryDefault == *name) continue;
        result.tracks.insert(row.members.begin(), row.members.end());
    }
    // Nothing to change is reported like no category at all, so a returned result holds at least
    // one track.
    if (result.tracks.empty()) return std::nullopt;
    return result;
}

} // namespace kadro
