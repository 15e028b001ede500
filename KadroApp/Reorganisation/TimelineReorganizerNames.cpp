// Scene display names of dialogue tracks and the renaming of source tracks into category form.
#include "KadroApp/Classification/ContextResolver.h"
#include "KadroApp/Reorganisation/FreeLaneNames.h"
#include "KadroApp/Reorganisation/TimelineReorganizer.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/UnicodeText.h"
#include "KadroShared/Models/Project/TrackNameDedupe.h"

#include <algorithm>
#include <set>

namespace kadro {
namespace {

struct SceneChoice {
    EntityID<Track> track;
    std::string scene;
    std::int64_t ordinal = 0;
};

// The most frequent lower-cased scene of the track's clips; the first seen wins a tie.
std::optional<std::string> dominantScene(const Track& track, const TimelineReorganizer::ClipTable& clips) {
    std::vector<std::string> firstSeen;
    std::unordered_map<std::string, std::int64_t> counts;
    for (const auto& placed : track.clips) {
        auto clip = clips.find(placed.clipID);
        if (clip == clips.end()) continue;
        auto scene = TimelineReorganizer::sceneName(clip->second);
        if (!scene) continue;
        auto lower = UnicodeText::lowerCased(*scene);
        if (counts[lower]++ == 0) firstSeen.push_back(lower);
    }
    std::optional<std::string> best;
    for (const auto& scene : firstSeen)
        if (!best || counts[scene] > counts[*best]) best = scene;
    return best;
}

} // namespace

std::string TimelineReorganizer::titleCased(const std::string& text) {
    static const RegularExpression whiteSpace(R"(\s+)");
    std::string out;
    bool firstPiece = true;
    for (const auto& piece : whiteSpace.split(text)) {
        if (!firstPiece) out += ' ';
        firstPiece = false;
        const std::size_t head = UnicodeText::firstCharacterLength(piece);
        out += UnicodeText::upperCased(std::string_view(piece).substr(0, head));
        out += UnicodeText::lowerCased(std::string_view(piece).substr(head));
    }
    return out;
}

std::unordered_map<EntityID<Track>, std::string>
TimelineReorganizer::sceneDisplayNames(const std::vector<Track>& tracks, const ClipTable& clips,
                                       bool includesOriginalTracks) {
    std::vector<SceneChoice> choices;
    std::unordered_map<std::string, std::int64_t> tracksPerScene;
    for (const auto& track : tracks) {
        if (track.mediaType != MediaType::audio || track.category != ClipCategory::speech ||
            track.clips.empty() || !(includesOriginalTracks || track.isAutoCreated))
            continue;
        auto scene = dominantScene(track, clips);
        if (!scene) continue;
        choices.push_back(SceneChoice{track.id, *scene, ++tracksPerScene[*scene]});
    }
    // A scene's tracks are numbered as the unique-name rule numbers equal names (a lone one keeps it).
    std::unordered_map<std::string, std::vector<std::string>> namesPerScene;
    for (const auto& [scene, count] : tracksPerScene) {
        const std::vector<std::string> same(static_cast<std::size_t>(count), titleCased(scene));
        namesPerScene[scene] = TrackNameDedupe::names(same, {});
    }
    std::unordered_map<EntityID<Track>, std::string> out;
    for (const auto& choice : choices)
        out[choice.track] = namesPerScene[choice.scene][static_cast<std::size_t>(choice.ordinal - 1)];
    return out;
}

namespace {

// A track without clips is the user's (a template's "Foley"): nothing moved onto it to rename for.
// A lane in category form stays in any letter case: the naming style re-cased the lanes an earlier run
// named ("Unknown 1_L"), and organising them again must not rename them.
bool takesCategoryName(const Track& track) {
    return track.mediaType != MediaType::video && !track.isAutoCreated && !track.clips.empty() &&
           !TimelineReorganizer::categoryLaneName().wholeMatch(UnicodeText::upperCased(track.name));
}

} // namespace

std::unordered_set<EntityID<Track>>
TimelineReorganizer::namedForTheirSubcategory(const std::vector<Track>& tracks, const VerdictMap& verdicts,
                                              const ProductTrackNames& ours) {
    std::unordered_set<EntityID<Track>> out;
    for (const auto& track : tracks) {
        if (track.mediaType != MediaType::audio || track.isAutoCreated) continue;
        const auto named = ours.subcategoryOf(track);
        if (!named) continue;
        const bool agrees = std::all_of(track.clips.begin(), track.clips.end(), [&](const PlacedClip& p) {
            const auto& tag = ContextResolver::Context::verdict(p.clipID, verdicts).subcategoryID;
            return !tag || tag->empty() || *tag == *named;
        });
        if (agrees) out.insert(track.id);
    }
    return out;
}

std::vector<Track> TimelineReorganizer::renamingOriginalTracks(std::vector<Track> tracks,
                                                               const std::unordered_set<EntityID<Track>>& keeping) {
    std::set<std::string> names;
    for (const auto& t : tracks)
        names.insert(t.name);
    FreeLaneNames inUse(std::move(names));
    // Only a pair renamed as a whole gets side suffixes: a side whose partner keeps its name is renamed
    // as a lone track, or it would carry a suffix with no other side.
    std::unordered_map<EntityID<Track>, std::pair<std::size_t, bool>> sideOf;
    const auto pairs = ContextResolver::stereoPairs(tracks);
    auto renames = [&](const Track& t) { return takesCategoryName(t) && !keeping.contains(t.id); };
    for (std::size_t j = 0; j < pairs.size(); ++j) {
        if (!renames(pairs[j].left) || !renames(pairs[j].right)) continue;
        sideOf[pairs[j].left.id] = {j, true};
        sideOf[pairs[j].right.id] = {j, false};
    }
    auto nextFree = [&](ClipCategory category) { return inUse.numbered(categoryWord(category), 1); };
    std::unordered_map<std::size_t, std::string> pairBase;
    for (auto& track : tracks) {
        if (!renames(track)) continue;
        std::string renamed;
        if (auto side = sideOf.find(track.id); side != sideOf.end()) {
            auto [it, fresh] = pairBase.try_emplace(side->second.first);
            if (fresh) it->second = nextFree(track.category);
            renamed = it->second + (side->second.second ? "_L" : "_R");
        } else {
            renamed = nextFree(track.category);
        }
        inUse.take(renamed);
        Log::general().debug("[RenameAll] " + Log::quoted(track.name) + " → " + Log::quoted(renamed));
        track.name = std::move(renamed);
    }
    return tracks;
}

} // namespace kadro
