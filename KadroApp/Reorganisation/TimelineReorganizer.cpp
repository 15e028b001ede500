// The planner's construction, stray collection and result, and the helpers both passes share.
#include "KadroApp/Reorganisation/TimelineReorganizer.h"

#include "KadroApp/Classification/ContextResolver.h"
#include "KadroApp/Reorganisation/LaneClips.h"
#include "KadroShared/Core/Utils/DartNumber.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/NumberText.h"
#include "KadroShared/Core/Utils/UnicodeText.h"
#include "KadroShared/Models/Project/Hashing.h"

#include <unordered_set>

namespace kadro {
namespace {

// Sorts source tracks into lanes and decides which clips leave them. Every audio lane is first
// scanned for clips whose definite category differs from the track's, minus those held by a fade,
// a tight join or the short lone stray rule. Takes that would be split are then put back, the
// remaining strays are erased from their lanes, and clips that stay adopt the track's category.
// Strays refer to lanes by index, so lanes must not be reordered or removed while planning.
// Collecting comes before placing, which reads the strays and the updated verdicts.
constexpr double kSprawlSeconds = 5.0;

bool isDefinite(ClipCategory c) {
    return c != ClipCategory::others && c != ClipCategory::unknown;
}

} // namespace

std::size_t TimelineReorganizer::KeyHash::operator()(const SceneKey& k) const noexcept {
    return hashValues(k.scene, k.channelCount);
}

// The markers are matched as substrings of the lower-cased name, so a new marker must itself be
// lower case or it can never match.
bool TimelineReorganizer::containsFadeMarker(std::string_view clipName) {
    const std::string lower = UnicodeText::lowerCased(clipName);
    for (auto marker : fadeMarkers)
        if (lower.find(marker) != std::string::npos) return true;
    return false;
}

// The words are upper case only, so a caller that wants to accept "Unknown 1_L" has to upper-case
// the name before matching.
const RegularExpression& TimelineReorganizer::categoryLaneName() {
    static const RegularExpression pattern("(SPEECH|MUSIC|SFX|UNKNOWN|OTHERS)( [0-9]+)?(_[LR])?");
    return pattern;
}

std::string TimelineReorganizer::categoryWord(ClipCategory category) {
    return UnicodeText::upperCased(enumText(category));
}

Track TimelineReorganizer::createdTrack(const std::string& name, ClipCategory category,
                                        std::int64_t channelCount) {
    Track t;
    t.id = EntityID<Track>{Uuid::random()};
    t.name = t.proToolsName = name;
    t.category = category;
    t.mediaType = MediaType::audio;
    t.channelCount = channelCount;
    t.isAutoCreated = true;
    return t;
}

std::pair<Track, Track> TimelineReorganizer::createdPair(const std::string& base, ClipCategory category,
                                                         std::int64_t channelCount,
                                                         std::size_t audioLanesBefore) {
    // With 3 audio lanes already present the sides share "sp-3-4". Both must be added before the
    // next count, which then gives "sp-5-6" and keeps the pairs apart.
    const std::string pairID =
        "sp-" + decimalText(audioLanesBefore) + "-" + decimalText(audioLanesBefore + 1);
    auto left = createdTrack(base + "_L", category, channelCount);
    auto right = createdTrack(base + "_R", category, channelCount);
    left.channel = Track::Channel::left;
    right.channel = Track::Channel::right;
    left.stereoPairID = right.stereoPairID = pairID;
    return {std::move(left), std::move(right)};
}

TimelineReorganizer::Planner::Planner(const std::vector<Track>& tracks, ClipTable clips_,
                                      VerdictMap verdicts_, std::int64_t sampleRate_)
    : clips(std::move(clips_)), sampleRate(sampleRate_), verdicts(std::move(verdicts_)) {
    // Audio clips are put in start order because protectedPositions takes the entries at i - 1 and
    // i + 1 for neighbours in time. Other media keep their given order.
    for (const auto& t : tracks)
        lanes.push_back(
            Lane{t, t.mediaType == MediaType::audio ? ContextResolver::startOrdered(t.clips) : t.clips});
    // Reads the member clips, since the parameter has already been moved from.
    takes = TakeBlocks::blocks(tracks, clips);
    takeOf = TakeBlocks::blockIndex(takes);
    const auto pairs = ContextResolver::stereoPairs(tracks);
    for (std::size_t j = 0; j < pairs.size(); ++j) {
        // Both sides store the same pair number j and differ only in the flag, true for left. A
        // track without a twin has no entry, which sends its strays down the mono route.
        sideOf[pairs[j].left.id] = Side{j, true};
        sideOf[pairs[j].right.id] = Side{j, false};
    }
}

const ClipVerdict& TimelineReorganizer::Planner::verdict(const EntityID<Clip>& id) const {
    return ContextResolver::Context::verdict(id, verdicts);
}

std::vector<Track> TimelineReorganizer::Planner::result() const {
    return LaneClips::tracks(lanes);
}

// Returns one flag per clip of the lane, true where the clip must stay. It needs the lane in start
// order and still complete, because removing a clip would change who counts as a neighbour.
std::vector<bool>
TimelineReorganizer::Planner::protectedPositions(const std::vector<PlacedClip>& laneClips) const {
    const std::size_t n = laneClips.size();
    std::vector<bool> out(n, false);
    for (std::size_t i = 0; i < n; ++i) {
        if (!containsFadeMarker(LaneClips::name(laneClips[i].clipID, clips))) continue;
        out[i] = true;
        if (i > 0) out[i - 1] = true;
        if (i + 1 < n) out[i + 1] = true;
    }
    // Clips that join end to start hold each other: if one ends at sample 48000 and the next
    // starts there, both stay. In a run of such joins every clip is flagged.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        if (LaneClips::within(laneClips[i + 1].startSample, LaneClips::end(laneClips[i], clips), 1))
            out[i] = out[i + 1] = true;
    }
    return out;
}

std::vector<TimelineReorganizer::Planner::Stray>
TimelineReorganizer::Planner::straysOnLane(std::size_t k) const {
    const Lane& lane = lanes[k];
    const ClipCategory trackCategory = lane.track.category;
    const auto isProtected = protectedPositions(lane.clips);
    std::vector<std::size_t> candidates;
    std::map<ClipCategory, std::vector<std::size_t>> groups;
    for (std::size_t i = 0; i < lane.clips.size(); ++i) {
        const auto& v = verdict(lane.clips[i].clipID);
        // Pinned clips and those judged others or unknown never leave. On a track whose own
        // category is others or unknown, any definite category counts as different.
        if (v.isPinned || !isDefinite(v.category) || v.category == trackCategory || isProtected[i]) continue;
        candidates.push_back(i);
        groups[v.category].push_back(i);
    }
    std::unordered_set<std::size_t> guarded;
    for (const auto& [category, positions] : groups) {
        // The guard looks at each category apart and counts candidates only. Two 3-second SFX
        // strays both leave, while one SFX and one music stray of 3 seconds each count as lone and
        // stay.
        if (positions.size() != 1) continue;
        const auto& placed = lane.clips[positions.front()];
        if (unguarded.contains(placed.clipID)) continue;
        const double seconds = LaneClips::seconds(LaneClips::duration(placed.clipID, clips), sampleRate);
        // A lone stray of exactly 5.0 seconds is not held back.
        if (seconds >= kSprawlSeconds) continue;
        guarded.insert(positions.front());
        Log::general().debug(
            "[Classify] sprawl guard: " + Log::quoted(LaneClips::name(placed.clipID, clips)) + " stays on " +
            Log::quoted(lane.track.name) + " (lone " + std::string(enumText(category)) + " stray, " +
            DartNumber::fixed(seconds, 1) + "s)");
    }
    std::vector<Stray> out;
    // Walks the candidates rather than the groups, so strays keep the lane's clip order instead of
    // being sorted by category.
    for (auto i : candidates)
        if (!guarded.count(i)) out.push_back(Stray{lane.clips[i], k});
    return out;
}

// Works in two rounds, gathering from all audio lanes before erasing from any, because a take can
// only be judged once every lane has reported its strays.
void TimelineReorganizer::Planner::collectStrays() {
    std::vector<Stray> gathered;
    for (std::size_t k = 0; k < lanes.size(); ++k) {
        if (lanes[k].track.mediaType != MediaType::audio) continue;
        auto found = straysOnLane(k);
        gathered.insert(gathered.end(), found.begin(), found.end());
    }
    std::unordered_set<EntityID<Clip>> gatheredIDs;
    for (const auto& s : gathered)
        gatheredIDs.insert(s.placed.clipID);
    // A take leaves as a whole or not at all: if one of its two clips was gathered and the other
    // was held back, both stay. A clip outside any take is free to go.
    auto wholeTakeMoves = [&](const EntityID<Clip>& id) {
        auto take = takeOf.find(id);
        if (take == takeOf.end()) return true;
        for (const auto& member : takes[take->second].members)
            if (!gatheredIDs.count(member.clipID)) return false;
        return true;
    };
    strays.clear();
    for (const auto& s : gathered)
        if (wholeTakeMoves(s.placed.clipID)) strays.push_back(s);

    std::unordered_set<EntityID<Clip>> leaving;
    for (const auto& s : strays)
        leaving.insert(s.placed.clipID);
    for (std::size_t k = 0; k < lanes.size(); ++k) {
        if (lanes[k].track.mediaType != MediaType::audio) continue;
        std::erase_if(lanes[k].clips, [&](const PlacedClip& p) { return leaving.count(p.clipID) > 0; });
        // Must follow the erase. Run earlier, it would overwrite the verdicts of the leaving clips
        // with the track's category, and placement would then choose lanes by the wrong category.
        keepInTrackCategory(k);
    }
}

void TimelineReorganizer::Planner::keepInTrackCategory(std::size_t k) {
    const Lane& lane = lanes[k];
    const ClipCategory trackCategory = lane.track.category;
    // A track that is others or unknown has no category worth adopting, so its clips keep their
    // verdicts.
    if (!isDefinite(trackCategory) || lane.clips.empty()) return;
    std::int64_t kept = 0;
    for (const auto& placed : lane.clips) {
        // A copy, because verdict returns a const reference and the change is written back under
        // this clip's ID only.
        ClipVerdict v = verdict(placed.clipID);
        if (v.isPinned || v.category == trackCategory || !isDefinite(v.category)) continue;
        v.category = trackCategory;
        // The subcategory belonged to the category just replaced, so it cannot stay.
        v.subcategoryID.reset();
        v.decidedBy = "kept:track-context";
        verdicts[placed.clipID] = std::move(v);
        ++kept;
    }
    if (kept > 0)
        Log::general().debug("[Classify] " + Log::quoted(lane.track.name) + ": " + decimalText(kept) +
                             " kept stray(s) adopted the track's " + std::string(enumText(trackCategory)) +
                             " classification");
}

} // namespace kadro
