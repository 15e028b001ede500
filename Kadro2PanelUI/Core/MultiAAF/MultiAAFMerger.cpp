/*
 * Lays the clips, tracks and markers of several projects on one timeline at the target sample
 * rate, with the earliest start moved to sample 0. merge finds that base from all entries first,
 * then runs mergeEntry on each in order and names the tracks last. One MergeState runs through it
 * all and links lanes, placements and entries to merged tracks by index. Merged tracks may
 * therefore only be appended, not reordered or removed, until nameMergedTracks has run.
 */
#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFMerger.h"

#include "KadroApp/Pipeline/MultiAAF/MultiAAFMergedNames.h"
#include "KadroApp/Pipeline/StereoPairing.h"
#include "KadroShared/Core/Utils/CheckedMath.h"
#include "KadroShared/Core/Utils/RateMath.h"
#include "KadroShared/Core/Utils/TimecodeLabel.h"

#include <algorithm>
#include <set>

namespace kadro {
namespace {

// Positions of one entry's project on the merged timeline.
struct Rebase {
    std::int64_t sourceRate = 0;
    std::int64_t targetRate = 0;
    // Counted at the source rate, so that a project position can be added to it before the sum is
    // scaled once. With a start of 48000 at 48 kHz, a 96 kHz target and a base of 96000, position
    // 24000 becomes 72000, then 144000, then 48000.
    std::int64_t start = 0;
    // Counted at the target rate, and 0 until the earliest start of all entries is known.
    std::int64_t base = 0;

    // `samples` counted at the target rate, rounded half away from zero.
    std::int64_t scaled(std::int64_t samples) const {
        if (sourceRate == targetRate || sourceRate < 1) return samples;
        return rate_math::converted(samples, sourceRate, targetRate);
    }
    // An unset value stays unset instead of turning into 0.
    std::optional<std::int64_t> scaled(const std::optional<std::int64_t>& samples) const {
        if (!samples) return std::nullopt;
        return scaled(*samples);
    }
    // A position of the project (0 being the AAF's start) on the merged timeline.
    std::int64_t position(std::int64_t p) const { return scaled(saturatingAdd(p, start)) - base; }
};

// What is kept across the entries of one merge.
struct MergeState {
    MultiAAFMergeResult result;
    std::set<Uuid> trackIDs;
    // Used by consolidated merges only: a lane's key to the index of its merged track.
    std::map<std::string, std::size_t> trackByLane;
    std::vector<std::size_t> entryOfTrack;                 // per merged track, the entry that made it
    std::vector<std::vector<std::size_t>> placementTracks; // per draft, each placement's merged track
    // The furthest end of the entries so far on the merged timeline, gaps between them included.
    std::int64_t duration = 0;
};

std::unordered_map<EntityID<Clip>, EntityID<Clip>> mergeClips(const Project& project, const Rebase& rebase,
                                                              Project& merged) {
    std::unordered_map<EntityID<Clip>, EntityID<Clip>> idMap;
    for (const auto& [id, source] : project.clips) {
        Clip clip = source;
        // The first entry to bring an id keeps it. A later clip with the same id gets a new one,
        // as it would otherwise overwrite the earlier clip in the map.
        clip.id = merged.clips.contains(id) ? EntityID<Clip>{Uuid::random()} : id;
        clip.durationSamples = rebase.scaled(source.durationSamples);
        clip.sourceInSamples = rebase.scaled(source.sourceInSamples);
        clip.sourceOutSamples = rebase.scaled(source.sourceOutSamples);
        idMap[id] = clip.id;
        merged.clips[clip.id] = std::move(clip);
    }
    return idMap;
}

// A merged track under its source's names; they are made unique once every entry is merged.
Track newMergedTrack(const Track& source, std::vector<PlacedClip> clips, const std::string& aafName,
                     MultiAAFImportMode mode, MergeState& state) {
    Track track = source;
    // A failed insert means that an earlier merged track already has this id, so this one gets its
    // own.
    if (!state.trackIDs.insert(source.id.rawValue).second) {
        track.id = EntityID<Track>{Uuid::random()};
        state.trackIDs.insert(track.id.rawValue);
    }
    // Only a preserved track belongs to a single AAF; a consolidated one may collect clips from
    // several and keeps what its source said.
    track.sourceAAFName = mode == MultiAAFImportMode::preserved ? std::optional(aafName) : source.sourceAAFName;
    track.clips = std::move(clips);
    return track;
}

void mergeEntry(const MultiAAFMerger::Entry& entry, const Rebase& rebase, MultiAAFImportMode mode,
                bool markBoundary, MergeState& state) {
    auto& merged = state.result.project;
    const auto& project = entry.project;
    MultiAAFMergeResult::EntryDraft draft;
    // Clips go first, because the placed clips below need their merged ids.
    draft.idMap = mergeClips(project, rebase, merged);
    // The index that this draft will have once it is pushed after the loop.
    const auto entryIndex = state.result.drafts.size();
    auto& placementTracks = state.placementTracks.emplace_back();
    // Fresh for each entry, so numbering restarts and the first mono track of a category in one
    // AAF lands on the same lane as the first in another.
    std::map<std::string, std::int64_t> pairIndex, counters;
    for (const auto& source : project.tracks) {
        std::vector<PlacedClip> clips;
        for (const auto& placed : source.clips) {
            auto id = draft.idMap.find(placed.clipID);
            clips.push_back({id == draft.idMap.end() ? placed.clipID : id->second, rebase.position(placed.startSample)});
        }
        std::optional<std::size_t> carrier;
        if (mode == MultiAAFImportMode::consolidated) {
            auto lane = MultiAAFMerger::lane(source, pairIndex, counters);
            // A new lane is recorded under the index of the track that is appended further down in
            // this same pass, so nothing may be appended in between.
            if (auto found = state.trackByLane.find(lane); found != state.trackByLane.end()) carrier = found->second;
            else state.trackByLane[lane] = merged.tracks.size();
        }
        if (carrier) {
            auto& target = merged.tracks[*carrier];
            target.clips.insert(target.clips.end(), clips.begin(), clips.end());
            // The merged name stays empty until nameMergedTracks fills it in. The flag is false
            // here because the clips joined an existing track, and true where the entry made the
            // track.
            draft.placements.push_back({source.proToolsName, {}, false});
            placementTracks.push_back(*carrier);
            continue;
        }
        // Taken before the append, when the size is still the new track's index. Both paths push
        // one index per placement, which keeps the two lists parallel.
        placementTracks.push_back(merged.tracks.size());
        state.entryOfTrack.push_back(entryIndex);
        merged.tracks.push_back(newMergedTrack(source, std::move(clips), project.name, mode, state));
        draft.placements.push_back({source.proToolsName, {}, true});
    }
    state.result.drafts.push_back(std::move(draft));
    for (auto marker : project.markers) {
        marker.positionSamples = rebase.position(marker.positionSamples);
        merged.markers.push_back(std::move(marker));
    }
    if (markBoundary) merged.markers.push_back({project.name, rebase.position(0), {"BoundaryMarker"}});
    state.duration = std::max(state.duration, rebase.position(project.durationSamples));
}

// Every merged track's final names, and each placement's merged track under its final name.
void nameMergedTracks(MergeState& state) {
    auto& tracks = state.result.project.tracks;
    // Unique names depend on the tracks of all entries, so they are assigned in one go; `sources`
    // and `names` run parallel to `tracks`.
    std::vector<MultiAAFMergedNames::Source> sources;
    for (std::size_t i = 0; i < tracks.size(); ++i)
        sources.push_back({state.entryOfTrack[i], tracks[i].proToolsName, tracks[i].name});
    const auto names = MultiAAFMergedNames::assign(sources);
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        tracks[i].proToolsName = names[i].proToolsName;
        tracks[i].name = names[i].name;
    }
    // Placements of several entries that share a merged track all receive that track's one final
    // name.
    for (std::size_t d = 0; d < state.result.drafts.size(); ++d) {
        auto& placements = state.result.drafts[d].placements;
        for (std::size_t p = 0; p < placements.size(); ++p)
            placements[p].mergedTrackName = tracks[state.placementTracks[d][p]].proToolsName;
    }
}

} // namespace

// Two mono tracks of a category get keys ending in "mono0" and "mono1"; the sides of a stereo pair
// share a number and end in "pair0|L" and "pair0|R". The key holds no AAF name, which is what lets
// tracks of different AAFs meet.
std::string MultiAAFMerger::lane(const Track& of, std::map<std::string, std::int64_t>& pairIndex,
                                 std::map<std::string, std::int64_t>& counters) {
    const std::string prefix =
        std::string(of.mediaType == MediaType::video ? "video" : "audio") + "|" + std::string(enumText(of.category));
    const bool sided = of.channel == Track::Channel::left || of.channel == Track::Channel::right;
    if (!sided) {
        const std::string width = of.channelCount < 2 ? "mono" : "stereo";
        const auto n = counters[prefix + "|" + width]++;
        return prefix + "|" + width + std::to_string(n);
    }
    std::string pairName = of.proToolsName;
    // A stored pair id wins over a pair read from the track name. If neither exists, the whole
    // name serves as the pair's name.
    if (of.stereoPairID) pairName = *of.stereoPairID;
    else if (auto side = StereoPairing::side(of.proToolsName)) pairName = side->family + "|" + side->base;
    const auto key = prefix + "|" + pairName;
    auto found = pairIndex.find(key);
    // Only the first side of a pair draws a number; the other side finds it under the same key.
    // The next pair of that media and category gets the following number.
    const auto p = found != pairIndex.end() ? found->second : (pairIndex[key] = counters[prefix + "|pair"]++);
    return prefix + "|pair" + std::to_string(p) + "|" + (of.channel == Track::Channel::right ? "R" : "L");
}

MultiAAFMergeResult MultiAAFMerger::merge(const std::vector<Entry>& entries, double targetFrameRate,
                                          std::int64_t targetSampleRate, MultiAAFImportMode mode,
                                          const std::string& name) {
    std::vector<Rebase> rebases;
    for (const auto& e : entries) rebases.push_back({e.project.sampleRate, targetSampleRate, e.startSample, 0});
    std::int64_t base = 0;
    std::size_t earliest = 0;
    for (std::size_t i = 0; i < rebases.size(); ++i) {
        // Starts are compared at the target rate, since counts at different rates do not compare:
        // 48000 at 48 kHz and 44100 at 44.1 kHz are both one second.
        const auto start = rebases[i].scaled(rebases[i].start);
        // Has to run before `base` is updated, as it compares with the earliest start so far. On
        // equal starts the first entry stays the earliest.
        if (i == 0 || start < base) earliest = i;
        base = i == 0 ? start : std::min(base, start);
    }
    MergeState state;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        rebases[i].base = base;
        // Boundary markers are set only when there is more than one entry.
        mergeEntry(entries[i], rebases[i], mode, entries.size() > 1, state);
    }
    nameMergedTracks(state);
    auto& project = state.result.project;
    project.name = name;
    project.sampleRate = targetSampleRate;
    project.durationSamples = state.duration;
    project.frameRate = targetFrameRate;
    // Without entries, or when the earliest one has no label, the label is derived from the base,
    // which is 0 for an empty merge.
    project.startTimecode = entries.empty() || entries[earliest].startTimecode.empty()
                                ? TimecodeLabel::of(base, targetSampleRate, targetFrameRate).formatted()
                                : entries[earliest].startTimecode;
    state.result.rebaseBaseSamples = base;
    // `result` is a member of a local and not a local itself, so without the move it would be
    // copied.
    return std::move(state.result);
}

} // namespace kadro
