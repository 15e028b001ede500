/*
 * Plans a project in three stages: names, display rows, lanes. The names are worked out over the
 * whole project first, then copied onto the visible tracks, so the stereo folding sees the same
 * text the user will see. Each row that comes back is matched by id to its track in the unchanged
 * project, whose placed clips are converted to seconds. Colour comes last, from the clip tags of
 * all the row's members. Nothing is kept between calls; the one outside input is the disk, asked
 * whether audio files exist.
 */
#include "Kadro2PanelUI/Core/Timeline/EngineTimelinePlanner.h"

#include "Kadro2PanelUI/Core/Timeline/StereoDisplayRows.h"

#include "KadroApp/Project/ClipMediaPath.h"

#include "KadroShared/Models/Settings/StyledTrackNames.h"
#include "KadroShared/Models/Settings/TrackPaint.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <system_error>
#include <unordered_map>

namespace kadro {

namespace {

// Both colours are packed with alpha in the top byte, so the leading FF makes them opaque.
constexpr std::uint32_t videoColor = 0xFF2E7D32;
constexpr std::uint32_t uncolouredColor = 0xFF888888;
// Only categories in this list are asked whether they merge mono pairs; the tracks of one left out
// would stay on single lanes.
constexpr ClipCategory allCategories[] = {ClipCategory::video, ClipCategory::others, ClipCategory::unknown,
                                          ClipCategory::sfx,   ClipCategory::music,  ClipCategory::speech};

std::set<ClipCategory> stereoCategories(const CategorySettings& categories) {
    std::set<ClipCategory> out;
    for (ClipCategory c : allCategories)
        if (categories.mergesMonoPairs(c)) out.insert(c);
    return out;
}

// A negative count becomes 0, so -4800 samples at 48000 gives 0 s and 72000 gives 1.5 s. The rate
// must be above 0, which plan() ensures.
double seconds(std::int64_t samples, double rate) {
    return double(std::max<std::int64_t>(samples, 0)) / rate;
}

// The error_code overload does not throw: a path that cannot be queried counts as missing, and the
// clip falls back to silence instead of ending the plan.
bool fileExists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// A clip gets its real file only if it is audio, has a URL and the file exists now. Otherwise it
// keeps its id, name, start and length but points at silence, with sourceStart left at 0.
EngineTimelinePlan::PlannedClip plannedClip(const PlacedClip& placed, const Clip& clip, double rate) {
    EngineTimelinePlan::PlannedClip out;
    out.id = clip.id.rawValue;
    out.name = clip.name;
    out.startTime = seconds(placed.startSample, rate);
    out.duration = seconds(clip.durationSamples, rate);
    if (clip.mediaType == MediaType::audio && clip.fileURL) {
        auto path = ClipMediaPath::of(*clip.fileURL);
        if (fileExists(path)) {
            out.fileURL = std::move(path);
            out.sourceStart = seconds(clip.sourceInSamples.value_or(0), rate);
            return out;
        }
    }
    out.fileURL = EngineTimelinePlanner::silenceAddress(out.duration, clip.id.rawValue);
    return out;
}

} // namespace

// From plannedClip the duration is already finite and not negative, so the null device answers
// only other callers. 1.5 seconds is written as 1.500000, and the clip id keeps two silent clips
// of equal length apart.
std::filesystem::path EngineTimelinePlanner::silenceAddress(double seconds, const Uuid& clip) {
    if (!std::isfinite(seconds) || seconds < 0) return "/dev/null";
    // fmt, not printf: the host keeps its decimal point under any locale.
    return fmt::format("{}://{:.6f}/{}", silenceScheme, seconds, clip.text());
}

std::vector<std::string> EngineTimelinePlanner::shownNames(const Project& of, ImportSettings::NamingStyle namingStyle,
                                                          const std::set<std::string>& kept) {
    // Video names are left out of the styled list, so they take no part in its numbering.
    std::vector<std::string> audioNames;
    for (const auto& track : of.tracks)
        if (track.mediaType != MediaType::video) audioNames.push_back(track.name);
    const auto styled = StyledTrackNames::of(audioNames, namingStyle, kept);
    std::vector<std::string> out;
    // Walks the styled list, moving on only at tracks that are not video. Both loops must use the
    // same test, or names would shift onto the wrong tracks.
    std::size_t next = 0;
    for (const auto& track : of.tracks)
        out.push_back(track.mediaType == MediaType::video ? track.name : styled[next++]);
    return out;
}

EngineTimelinePlan EngineTimelinePlanner::plan(const Project& project, const CategorySettings& categories,
                                               bool showsVideoTracks, ImportSettings::NamingStyle namingStyle,
                                               ImportSettings::ColorStyle colorStyle) {
    // A missing or negative sample rate counts as 1, which keeps the divisions by it defined.
    const double rate = project.sampleRate < 1 ? 1.0 : double(project.sampleRate);
    // The rows take their names from these copies: each track under the name the session will give it.
    const auto names = shownNames(project, namingStyle, categories.allTemplateTrackNames());
    std::vector<Track> visible;
    // Names are indexed by position in the whole project, so i must count hidden video tracks too.
    for (std::size_t i = 0; i < project.tracks.size(); ++i)
        if (showsVideoTracks || project.tracks[i].mediaType != MediaType::video) {
            visible.push_back(project.tracks[i]);
            visible.back().name = names[i];
        }

    std::unordered_map<EntityID<Track>, const Track*> byID; // the first of two tracks sharing an id counts
    // The map holds pointers into project.tracks, valid because the project is const here. emplace
    // leaves an existing entry alone, which is what makes the first track win.
    for (const auto& track : project.tracks)
        byID.emplace(track.id, &track);

    EngineTimelinePlan out;
    for (const auto& row : StereoDisplayRows::rows(visible, stereoCategories(categories))) {
        const auto found = byID.find(row.trackID);
        if (found == byID.end()) continue;
        const Track& track = *found->second;
        // Clips come from the row's own track alone; a right partner is listed in members and adds
        // its tags to the colour. A placement whose clip the project does not hold is skipped.
        std::vector<EngineTimelinePlan::PlannedClip> clips;
        for (const auto& placed : track.clips) {
            const auto clip = project.clips.find(placed.clipID);
            if (clip != project.clips.end()) clips.push_back(plannedClip(placed, clip->second, rate));
        }
        // Dropping the lane here keeps the promise that a lane's clips are never empty.
        if (clips.empty()) continue;
        // A stable sort leaves clips with the same start in placement order, so planning the same
        // project twice gives equal plans.
        std::stable_sort(clips.begin(), clips.end(),
                         [](const auto& a, const auto& b) { return a.startTime < b.startTime; });
        out.lanes.push_back({track.id, row.members, row.name,
                             trackCategory(track, clipTags(row.members, project), categories, colorStyle),
                             track.mediaType == MediaType::video, std::move(clips)});
    }
    return out;
}

std::vector<std::optional<std::string>> EngineTimelinePlanner::clipTags(const std::vector<EntityID<Track>>& of,
                                                                        const Project& in) {
    std::vector<std::optional<std::string>> tags;
    for (const auto& id : of) {
        // A member id the project cannot resolve adds no tags, while a placement without its clip
        // still adds an empty one.
        const auto track = in.track(id);
        if (!track) continue;
        for (const auto& placed : track->clips) {
            const auto clip = in.clips.find(placed.clipID);
            tags.push_back(clip == in.clips.end() ? std::nullopt : clip->second.subcategoryID);
        }
    }
    return tags;
}

norvi::editor::TrackCategory
EngineTimelinePlanner::trackCategory(const Track& of, const std::vector<std::optional<std::string>>& clipTags,
                                     const CategorySettings& categories,
                                     ImportSettings::ColorStyle colorStyle) {
    if (of.mediaType == MediaType::audio) {
        // Without a palette cell the track has no colour of its own and turns grey.
        const auto paint = TrackPaint::ofTrack(categories, colorStyle, clipTags, of.category);
        return {categories.name(of.category), paint.cell ? paint.argb() : uncolouredColor};
    }
    // Everything that is not audio takes the video row of the settings. Its name and colour fall
    // back separately, so a row with only a colour is still called "Video".
    const auto row = categories.categoryRows.find(ClipCategory::video);
    if (row == categories.categoryRows.end()) return {"Video", videoColor};
    return {row->second.name.value_or("Video"), row->second.color.value_or(videoColor)};
}

} // namespace kadro
