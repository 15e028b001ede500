/*
 * Compares where each clip was imported with where the merged project wants it. Both methods walk
 * the audio tracks that have clips, ask the manifest for a clip's origin, and look up the import
 * name of its original track in the entry's plan. One turns the differences into movements, the
 * other finds the earliest start per import name.
 */
#include "KadroApp/Pipeline/MultiAAF/MultiAAFMovements.h"

#include "KadroShared/Core/Utils/CheckedMath.h"

#include "KadroShared/Core/Utils/Log.h"

#include <algorithm>

namespace kadro {
namespace {

bool landsClips(const Track& t) {
    return t.mediaType == MediaType::audio && !t.clips.empty();
}

// Returns a pointer into the plan's map, or null when the track has no import name; it is valid
// only while that map entry exists.
const std::string* importNameOf(const MultiAAFEntryImportPlan& plan, const std::string& original) {
    auto found = plan.importNameByOriginalTrack.find(original);
    return found == plan.importNameByOriginalTrack.end() ? nullptr : &found->second;
}

} // namespace

std::vector<ClipMovement>
MultiAAFMovements::movements(const Project& merged, const MultiAAFManifest& manifest,
                             const std::map<std::int64_t, MultiAAFEntryImportPlan>& plans,
                             const std::set<std::int64_t>& failedEntries) {
    std::vector<ClipMovement> out;
    for (const auto& track : merged.tracks) {
        if (!landsClips(track)) continue;
        for (const auto& placed : track.clips) {
            const auto origin = manifest.origin(placed.clipID);
            // Clips the manifest has no origin for, and those of failed entries, are passed over
            // without a log line.
            if (!origin || failedEntries.contains(origin->entryIndex)) continue;
            const auto plan = plans.find(origin->entryIndex);
            const std::string* source =
                plan == plans.end() ? nullptr : importNameOf(plan->second, origin->originalTrackName);
            if (!source) {
                Log::ptsl().info("[Multi-AAF] No landing track for clip " + placed.clipID.rawValue.text() +
                                 " (entry " + std::to_string(origin->entryIndex) + ", track " +
                                 Log::quoted(origin->originalTrackName) + "): skipped");
                continue;
            }
            // The clip already sits on a track of the right name, so there is nothing to move.
            if (*source == track.proToolsName) continue;
            const auto& entry = manifest.entries[static_cast<std::size_t>(origin->entryIndex)];
            const auto sourceID = entry.originalTrackIDs.find(origin->originalTrackName);
            const auto clip = merged.clips.find(placed.clipID);
            // Missing details do not stop a move: an unknown clip gets an empty name, and an
            // original track without a recorded ID takes the destination track's ID. The start is
            // the merged project's own, before any rebase.
            out.push_back(ClipMovement{
                placed.clipID, clip == merged.clips.end() ? std::string() : clip->second.name,
                placed.startSample, sourceID == entry.originalTrackIDs.end() ? track.id : sourceID->second,
                *source, track.id, track.proToolsName});
        }
    }
    return out;
}

std::map<std::string, std::int64_t>
MultiAAFMovements::stagedTrackTargets(const Project& merged, const MultiAAFManifest& manifest,
                                      std::int64_t entryIndex, const MultiAAFEntryImportPlan& plan) {
    std::map<std::string, std::int64_t> out;
    for (const auto& track : merged.tracks) {
        if (!landsClips(track)) continue;
        for (const auto& placed : track.clips) {
            const auto origin = manifest.origin(placed.clipID);
            if (!origin || origin->entryIndex != entryIndex) continue;
            const std::string* name = importNameOf(plan, origin->originalTrackName);
            if (!name) continue;
            const auto p = CheckedArithmetic::add(placed.startSample, manifest.rebaseBaseSamples);
            auto [at, added] = out.emplace(*name, p);
            // emplace leaves an existing value alone, so the minimum is taken here. Clips at 500
            // and 200 with a base of 1000 leave 1200.
            if (!added) at->second = std::min(at->second, p);
        }
    }
    return out;
}

} // namespace kadro
