/*
 * Computes edits to a project as new values, leaving the given project untouched. A clip move is
 * first judged by moveRefusal, and movingClips relies on its checks for a valid target and at
 * least one clip to move; both find the clips through placements. Refused clip moves give no
 * project, while track edits that change nothing give back a copy of the input.
 */
#include "Kadro2PanelUI/Core/Services/Project/ProjectEditor.h"

#include "Kadro2PanelUI/Core/Services/Project/TrackHolding.h"

#include "KadroShared/Core/Coding/EnumTexts.h"
#include "KadroShared/Core/Utils/CheckedMath.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/NumberText.h"
#include "KadroShared/Core/Utils/UnicodeText.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace kadro {
namespace {

using EditorClipTable = ProjectEditor::ClipTable;

// The pointer leads into the table and holds only while that record stays there; null means no
// record.
const Clip* editorClipRecord(const EditorClipTable& clips, const EntityID<Clip>& id) {
    auto it = clips.find(id);
    return it == clips.end() ? nullptr : &it->second;
}

// A clip without a record counts as mono and zero samples long.
std::int64_t editorChannelCount(const EditorClipTable& clips, const EntityID<Clip>& id) {
    const Clip* clip = editorClipRecord(clips, id);
    return clip ? clip->channelCount : 1;
}

// The end saturates instead of overflowing. A clip of 50 samples placed at 100 spans 100 to 150.
ProjectEditor::Span editorSpan(const EditorClipTable& clips, const PlacedClip& placed) {
    const Clip* clip = editorClipRecord(clips, placed.clipID);
    return {placed.startSample, saturatingAdd(placed.startSample, clip ? clip->durationSamples : 0)};
}

// A subcategory that is present but empty counts as no tag.
bool editorHasTag(const Clip* clip) {
    return clip && clip->subcategoryID && !clip->subcategoryID->empty();
}

std::optional<std::size_t> editorTrackIndex(const Project& project, const EntityID<Track>& id) {
    for (std::size_t i = 0; i < project.tracks.size(); ++i)
        if (project.tracks[i].id == id) return i;
    return std::nullopt;
}

} // namespace

// The result follows the order of the request, with repeated ids taken once and unplaced ids left
// out. If a clip is placed more than once, the last placement in track order is used.
std::vector<ProjectEditor::Placement> ProjectEditor::placements(const ClipIDs& of, const Project& in) {
    std::unordered_set<EntityID<Clip>> requested(of.begin(), of.end());
    std::unordered_map<EntityID<Clip>, Placement> found;
    for (std::size_t t = 0; t < in.tracks.size(); ++t)
        for (const auto& placed : in.tracks[t].clips)
            if (requested.contains(placed.clipID)) found[placed.clipID] = Placement{t, placed};

    std::vector<Placement> out;
    std::unordered_set<EntityID<Clip>> seen;
    for (const auto& id : of) {
        if (!seen.insert(id).second) continue;
        if (auto it = found.find(id); it != found.end()) out.push_back(it->second);
    }
    return out;
}

bool ProjectEditor::canMoveClips(const ClipIDs& clipIDs, const EntityID<Track>& toTrack, const Project& in) {
    return moveRefusal(clipIDs, toTrack, in) == MoveRefusal::none;
}

ProjectEditor::MoveRefusal ProjectEditor::moveRefusal(const ClipIDs& clipIDs, const EntityID<Track>& toTrack,
                                                      const Project& in) {
    const auto targetIndex = editorTrackIndex(in, toTrack);
    if (!targetIndex) return MoveRefusal::target;
    const Track& target = in.tracks[*targetIndex];
    if (target.mediaType == MediaType::video) return MoveRefusal::target;

    const auto found = placements(clipIDs, in);
    const std::unordered_set<EntityID<Clip>> distinct(clipIDs.begin(), clipIDs.end());
    // Every requested clip must be placed: for A, A, B with B unplaced, one placement is found for
    // two distinct ids, and the whole move is refused.
    if (found.size() != distinct.size()) return MoveRefusal::placement;
    for (const auto& p : found)
        if (in.tracks[p.trackIndex].mediaType == MediaType::video) return MoveRefusal::placement;

    // Clips already on the target are passed over; the move is refused only when no others remain.
    std::vector<Placement> moving;
    for (const auto& p : found)
        if (p.trackIndex != *targetIndex) moving.push_back(p);
    if (moving.empty()) return MoveRefusal::placement;

    // An empty target adopts the first moving clip's channel count, so if that clip is stereo, a
    // mono clip moving with it is refused. A target with clips keeps its own count.
    const std::int64_t required = target.clips.empty()
                                      ? editorChannelCount(in.clips, moving.front().placed.clipID)
                                      : target.channelCount;
    for (std::size_t i = 0; i < moving.size(); ++i) {
        const PlacedClip& placed = moving[i].placed;
        if (editorChannelCount(in.clips, placed.clipID) != required) return MoveRefusal::channels;
        const Span span = editorSpan(in.clips, placed);
        for (const auto& onTarget : target.clips)
            if (span.overlaps(editorSpan(in.clips, onTarget))) return MoveRefusal::overlap;
        // Moving clips may come from different tracks, where they could share a time range, so
        // they are also checked against each other.
        for (std::size_t j = 0; j < moving.size(); ++j)
            if (j != i && span.overlaps(editorSpan(in.clips, moving[j].placed))) return MoveRefusal::overlap;
    }
    return MoveRefusal::none;
}

// Compares the tags' homes, not the tags themselves, and skips clips without a tag or whose tag
// has no home. Two different tags with the same home give the first one; a second home gives none.
std::optional<std::string> ProjectEditor::sharedSubcategory(const Track& of, const ClipTable& clips,
                                                            const CategorySettings& settings) {
    std::optional<std::string> candidateHome;
    std::optional<std::string> result;
    for (const auto& placed : of.clips) {
        const Clip* clip = editorClipRecord(clips, placed.clipID);
        if (!editorHasTag(clip)) continue;
        const std::string home = settings.home(*clip->subcategoryID);
        if (home.empty()) continue;
        if (!candidateHome) {
            candidateHome = home;
            result = clip->subcategoryID;
        } else if (home != *candidateHome) {
            return std::nullopt;
        }
    }
    return result;
}

std::optional<Project> ProjectEditor::movingClips(const ClipIDs& clipIDs, const EntityID<Track>& toTrack,
                                                  const Project& in, const CategorySettings& settings) {
    if (!canMoveClips(clipIDs, toTrack, in)) return std::nullopt;
    // The check above has already found this track, so the index can be dereferenced.
    const std::size_t targetIndex = *editorTrackIndex(in, toTrack);
    const Track& target = in.tracks[targetIndex];

    std::vector<PlacedClip> moved;
    std::unordered_set<EntityID<Clip>> movedIDs;
    std::unordered_set<std::size_t> sourceTracks;
    for (const auto& p : placements(clipIDs, in)) {
        if (p.trackIndex == targetIndex) continue;
        moved.push_back(p.placed);
        movedIDs.insert(p.placed.clipID);
        sourceTracks.insert(p.trackIndex);
    }

    // Worked out from the target's clips before the move, so the arriving clips have no say in it.
    const auto shared = sharedSubcategory(target, in.clips, settings);
    const bool targetTagged = std::any_of(target.clips.begin(), target.clips.end(), [&](const PlacedClip& c) {
        return editorHasTag(editorClipRecord(in.clips, c.clipID));
    });

    Project out = in;
    for (const auto& placed : moved) {
        auto record = out.clips.find(placed.clipID);
        if (record == out.clips.end()) continue;
        // A tagged clip takes the target's shared subcategory even when there is none, which
        // clears its tag. An untagged clip changes only if the target has a tagged clip.
        if (editorHasTag(&record->second) || targetTagged) record->second.subcategoryID = shared;
    }

    std::optional<std::int64_t> channelCount;
    // `moved` cannot be empty here, since moveRefusal turns down a move that leaves no clip to
    // take.
    if (target.clips.empty()) channelCount = editorChannelCount(in.clips, moved.front().clipID);

    // Only clips are erased, so track indices stay valid, and a source track left empty remains in
    // the project.
    for (std::size_t t : sourceTracks)
        std::erase_if(out.tracks[t].clips, [&](const PlacedClip& c) { return movedIDs.contains(c.clipID); });
    std::vector<PlacedClip> targetClips = target.clips;
    targetClips.insert(targetClips.end(), moved.begin(), moved.end());
    out.tracks[targetIndex] = holding(target, std::move(targetClips), channelCount);

    Log::general().info("[Edit] Moved " + decimalText(moved.size()) + " clip(s) to " +
                        Log::quoted(target.proToolsName));
    return out;
}

Project ProjectEditor::renamingTracks(const TrackNames& names, const Project& in) {
    Project out = in;
    std::size_t renamed = 0;
    for (auto& track : out.tracks) {
        auto it = names.find(track.id);
        if (it == names.end()) continue;
        const std::string_view name = UnicodeText::trimmed(it->second);
        // Blank names and names equal to the current one are not counted as renames.
        if (name.empty() || name == track.name) continue;
        track.name = std::string(name);
        ++renamed;
    }
    if (renamed == 0) return in;
    Log::general().info("[Edit] Renamed " + decimalText(renamed) + " track(s)");
    return out;
}

Project ProjectEditor::deletingTracks(const TrackIDs& trackIDs, const Project& in) {
    Project out = in;
    // Only tracks go; the records in the project's clip table stay.
    const auto removed = std::erase_if(out.tracks, [&](const Track& t) { return trackIDs.contains(t.id); });
    if (removed == 0) return in;
    Log::general().info("[Edit] Deleted " + decimalText(removed) + " track(s)");
    return out;
}

// `to` is a gap in the original order, from 0 to the track count. With A, B, C, D, moving A to 3
// counts one moved track above the gap, inserts at 2 among B, C, D and gives B, C, A, D.
Project ProjectEditor::movingTracks(const TrackIDs& trackIDs, std::int64_t to, const Project& in) {
    const auto trackCount = static_cast<std::int64_t>(in.tracks.size());
    const auto videoCount = std::count_if(in.tracks.begin(), in.tracks.end(),
                                          [](const Track& t) { return t.mediaType == MediaType::video; });

    std::vector<Track> moved;
    std::vector<Track> remaining;
    std::int64_t movedAbove = 0;
    for (std::int64_t i = 0; i < trackCount; ++i) {
        const Track& track = in.tracks[static_cast<std::size_t>(i)];
        if (!trackIDs.contains(track.id)) {
            remaining.push_back(track);
            continue;
        }
        // One video track among the ids cancels the whole move.
        if (track.mediaType == MediaType::video) return in;
        moved.push_back(track);
        if (i < to) ++movedAbove;
    }
    // Gaps smaller than the number of video tracks are refused. The range check must precede the
    // subtraction below, which then gives the number of unmoved tracks above the gap.
    if (moved.empty() || to < videoCount || to > trackCount) return in;

    const auto insertAt = static_cast<std::size_t>(to - movedAbove);
    // Moved tracks take the category of the audio track just above the gap, or else of the track
    // below it. With neither, they keep their own.
    std::optional<ClipCategory> neighbour;
    if (insertAt > 0 && remaining[insertAt - 1].mediaType == MediaType::audio)
        neighbour = remaining[insertAt - 1].category;
    else if (insertAt < remaining.size())
        neighbour = remaining[insertAt].category;

    std::vector<Track> order(remaining.begin(),
                             std::next(remaining.begin(), static_cast<std::ptrdiff_t>(insertAt)));
    for (auto& track : moved) {
        if (neighbour) track.category = *neighbour;
        order.push_back(std::move(track));
    }
    order.insert(order.end(), std::next(remaining.begin(), static_cast<std::ptrdiff_t>(insertAt)),
                 remaining.end());

    // Dropping B of A, B, C at gap 1 or 2 leaves the order as it was; the input is then returned,
    // without the category change too.
    const bool sameOrder = std::equal(order.begin(), order.end(), in.tracks.begin(), in.tracks.end(),
                                      [](const Track& a, const Track& b) { return a.id == b.id; });
    if (sameOrder) return in;

    // The tracks were moved out of `moved` one by one, but its size is unchanged and still gives
    // the count.
    Log::general().info("[Edit] Moved " + decimalText(moved.size()) + " track(s) to " +
                        decimalText(insertAt));
    Project out = in;
    out.tracks = std::move(order);
    return out;
}

} // namespace kadro
