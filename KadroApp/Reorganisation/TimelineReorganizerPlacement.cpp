// Placing the category strays: stereo sides on created lane pairs, dialogue of one scene on lanes of
// that scene, everything else on created mono lanes reused where the clip fits.
#include "KadroApp/Reorganisation/LaneClips.h"
#include "KadroApp/Reorganisation/TimelineReorganizer.h"
#include "KadroShared/Core/Utils/NumberText.h"
#include "KadroShared/Core/Utils/UnicodeText.h"

#include <algorithm>
#include <unordered_set>

namespace kadro {

// Places the collected strays, one take or single clip at a time. A group whose members all come
// from stereo twins goes to created lane pairs; any other group first tries the lanes of its scene
// and then the created mono lanes. Existing lanes are reused only where the clip collides with
// nothing, and new ones go to the end of the lane list, so earlier indices stay valid. Mono lanes
// and pairs draw their numbers from one counter per category. The scene comes from the clip's
// metadata, and a blank description entry counts as none.
std::optional<std::string> TimelineReorganizer::sceneName(const Clip& of) {
    if (auto scene = of.metadataValue("SCENE")) return scene;
    auto description = of.metadata.find("bext_description");
    if (description == of.metadata.end()) return std::nullopt;
    // The lazy group stops at the first CR LF, so "zSCENE=12A" followed by CR LF and more entries
    // gives "12A". The end-of-text alternative accepts an entry that closes the description
    // without a line break.
    static const RegularExpression zScene(R"(zSCENE=(.*?)(?:\r\n|\z))");
    auto match = zScene.firstMatch(description->second);
    if (!match) return std::nullopt;
    std::string value(UnicodeText::trimmed(match->group(1)));
    if (value.empty()) return std::nullopt;
    return value;
}

void TimelineReorganizer::Planner::placeStrays() {
    std::unordered_map<EntityID<Clip>, Stray> byClip;
    // If an ID occurs twice, the first stray is the one kept.
    for (const auto& s : strays)
        byClip.try_emplace(s.placed.clipID, s);
    std::unordered_set<EntityID<Clip>> handled;
    for (const auto& stray : strays) {
        if (handled.count(stray.placed.clipID)) continue;
        std::vector<Stray> group;
        // A stray pulls in the other strays of its take, in the block's order, so that they are
        // placed together. They are marked as handled below and skipped when the loop reaches
        // them.
        if (auto take = takeOf.find(stray.placed.clipID); take != takeOf.end()) {
            for (const auto& id : takes[take->second].clipIDs()) {
                auto member = byClip.find(id);
                // A clip already placed with another group stays where it went.
                if (member != byClip.end() && !handled.count(id)) group.push_back(member->second);
            }
        } else {
            group.push_back(stray);
        }
        // One member from an unpaired track sends the whole group down the mono route, so a take
        // is not divided between the two kinds of lanes.
        const bool allStereo = std::all_of(group.begin(), group.end(), [&](const Stray& s) {
            return sideOf.count(lanes[s.lane].track.id) > 0;
        });
        if (allStereo)
            for (const auto& member : group)
                placeFromStereoPair(member);
        else
            placeOnMonoTracks(group);
        for (const auto& member : group)
            handled.insert(member.placed.clipID);
    }
}

void TimelineReorganizer::Planner::placeFromStereoPair(const Stray& stray) {
    auto side = sideOf.find(lanes[stray.lane].track.id);
    if (side == sideOf.end()) return;
    const ClipCategory category = categoryOf(stray);
    const std::int64_t channels = LaneClips::channelCount(stray.placed.clipID, clips);
    // A lane fits where the clip overlaps none: two overlapping clips on one track would clash.
    const auto lane = stereoLanes.laneFor(
        {side->second, category, channels, stray.placed.startSample},
        [&](std::size_t l) { return !collides(stray.placed, l); },
        [&] {
            // The number is drawn once for both sides, giving names such as "SFX 2_L" and "SFX
            // 2_R".
            const std::string base = categoryWord(category) + " " + decimalText(nextNumber(category));
            auto [left, right] = createdPair(base, category, channels, audioLaneCount());
            // The indices are taken before the pushes: with 6 lanes present the pair is 6 and 7.
            // These lanes are not entered in createdLanes, so the mono route never puts a clip on
            // one side of a pair.
            const LanePair pair{lanes.size(), lanes.size() + 1};
            lanes.push_back(Lane{std::move(left), {}});
            lanes.push_back(Lane{std::move(right), {}});
            return pair;
        });
    append(stray.placed, lane);
}

// Each false return comes before anything is changed, so the caller can still place the group
// elsewhere. The first member alone decides whether the group counts as dialogue and which scene
// it belongs to.
bool TimelineReorganizer::Planner::placeOnSceneLanes(const std::vector<Stray>& group) {
    const Stray& first = group.front();
    if (categoryOf(first) != ClipCategory::speech) return false;
    auto clip = clips.find(first.placed.clipID);
    if (clip == clips.end()) return false;
    auto scene = sceneName(clip->second);
    if (!scene) return false;
    const SceneKey key{UnicodeText::lowerCased(*scene), LaneClips::channelCount(first.placed.clipID, clips)};

    // Member i goes to scene lane i, so there must be at least as many lanes as members.
    if (auto existing = sceneLanes.find(key);
        existing != sceneLanes.end() && existing->second.size() >= group.size()) {
        const auto& sceneLaneIndices = existing->second;
        // All members are checked before the first is appended. Otherwise a misfit at the second
        // would leave the group half placed.
        bool fits = true;
        for (std::size_t i = 0; i < group.size() && fits; ++i) {
            const Track& track = lanes[sceneLaneIndices[i]].track;
            fits = track.category == categoryOf(group[i]) &&
                   track.channelCount == LaneClips::channelCount(group[i].placed.clipID, clips) &&
                   !collides(group[i].placed, sceneLaneIndices[i]);
        }
        if (fits) {
            for (std::size_t i = 0; i < group.size(); ++i)
                append(group[i].placed, sceneLaneIndices[i]);
            return true;
        }
    }
    std::vector<std::size_t> made;
    for (const auto& member : group) {
        made.push_back(newMonoLane(member));
        append(member.placed, made.back());
    }
    // Replaces the scene's earlier lanes, so later groups of this scene try only the newest set.
    // The older ones remain in createdLanes, open to the general search.
    sceneLanes[key] = std::move(made);
    return true;
}

void TimelineReorganizer::Planner::placeOnMonoTracks(const std::vector<Stray>& group) {
    // The empty test has to come first, because placeOnSceneLanes reads the group's front.
    if (group.empty() || placeOnSceneLanes(group)) return;
    // A position in createdLanes, not in lanes. It moves past each lane used, so members of one
    // group land on different lanes in rising order: after a hit at position 1, the next member is
    // tried from 2.
    std::size_t from = 0;
    for (const auto& member : group) {
        const ClipCategory category = categoryOf(member);
        const std::int64_t channels = LaneClips::channelCount(member.placed.clipID, clips);
        bool placed = false;
        for (std::size_t j = from; j < createdLanes.size() && !placed; ++j) {
            // This reference must not be used after newMonoLane, which grows lanes and may move
            // its elements.
            const Lane& lane = lanes[createdLanes[j]];
            if (lane.track.category != category || lane.track.channelCount != channels ||
                collides(member.placed, createdLanes[j]))
                continue;
            append(member.placed, createdLanes[j]);
            from = j + 1;
            placed = true;
        }
        if (placed) continue;
        append(member.placed, newMonoLane(member));
        // Skips the lane just made as well, so the next member cannot share it.
        from = createdLanes.size();
    }
}

void TimelineReorganizer::Planner::append(const PlacedClip& placed, std::size_t toLane) {
    LaneClips::insert(placed, lanes[toLane].clips);
}

bool TimelineReorganizer::Planner::collides(const PlacedClip& placed, std::size_t lane) const {
    return LaneClips::collides(placed, lanes[lane].clips, clips);
}

// A missing counter starts at 0, so the first number is 1. After a pair "SPEECH 1_L" and "SPEECH
// 1_R", the next mono lane is "SPEECH 2".
std::int64_t TimelineReorganizer::Planner::nextNumber(ClipCategory category) {
    return ++counters[category];
}

// Returns an index into lanes and also records it in createdLanes, which is what lets later groups
// reuse the lane.
std::size_t TimelineReorganizer::Planner::newMonoLane(const Stray& stray) {
    const ClipCategory category = categoryOf(stray);
    const std::string name = categoryWord(category) + " " + decimalText(nextNumber(category));
    lanes.push_back(
        Lane{createdTrack(name, category, LaneClips::channelCount(stray.placed.clipID, clips)), {}});
    createdLanes.push_back(lanes.size() - 1);
    return lanes.size() - 1;
}

// Counts source and created lanes alike but leaves out other media, so the result can be smaller
// than the index of the next lane.
std::size_t TimelineReorganizer::Planner::audioLaneCount() const {
    return static_cast<std::size_t>(std::count_if(lanes.begin(), lanes.end(), [](const Lane& lane) {
        return lane.track.mediaType == MediaType::audio;
    }));
}

} // namespace kadro
