/*
 * Builds one manifest entry per input, pairing input i with draft i of the merge, and adds the
 * merge's rates, rebase position and import mode. Clips are traced back to their tracks in the
 * unclassified project, through the draft's id map. Audio tracks are matched to the AAF's raw
 * tracks in two passes, by stored source index and then by name, with a shared set of taken
 * indices so that no raw track is given out twice.
 */
#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFManifestBuilder.h"

#include "KadroShared/Core/Utils/Log.h"

#include <algorithm>
#include <cctype>
#include <regex>

namespace kadro {
namespace {

// The pointers refer into `project`, which has to outlive the list.
std::vector<const Track*> audioTracks(const Project& project) {
    std::vector<const Track*> out;
    for (const auto& t : project.tracks)
        if (t.mediaType == MediaType::audio) out.push_back(&t);
    return out;
}

// "Dialog.2" becomes "Dialog", while "Dialog 2" stays as it is, because the dot is required.
std::string withoutFinalCounter(const std::string& name) {
    static const std::regex counter(R"(\.(\d+)$)");
    return std::regex_replace(name, counter, "");
}

// Stereo is removed before mono, so "FX (Mono) (Stereo)" ends as "FX", but "FX (Stereo) (Mono)"
// keeps its "(Stereo)". Case has to match.
std::string plainRawName(const std::string& raw) {
    static const std::regex stereo(R"(\s*\(Stereo\)$)"), mono(R"(\s*\(Mono\)$)");
    return std::regex_replace(std::regex_replace(raw, stereo, ""), mono, "");
}

// Merged clip id to the original track that holds the clip.
std::unordered_map<EntityID<Clip>, std::string> clipOrigins(const MultiAAFManifestBuilder::Input& input,
                                                            const MultiAAFMergeResult::EntryDraft& draft) {
    // Both projects share clip ids from before the merge, so the original track is looked up by
    // that id even if the clip sits on another track in the classified project.
    std::unordered_map<EntityID<Clip>, std::string> originalTrackOf;
    for (const auto& track : input.original.tracks)
        for (const auto& placed : track.clips) originalTrackOf[placed.clipID] = track.proToolsName;
    std::unordered_map<EntityID<Clip>, std::string> out;
    for (const auto& track : input.classified.tracks)
        for (const auto& placed : track.clips) {
            auto mapped = draft.idMap.find(placed.clipID);
            auto origin = originalTrackOf.find(placed.clipID);
            // A clip that the draft does not map keeps its own id as the key, and a clip on no
            // original track is credited to its classified track.
            out[mapped == draft.idMap.end() ? placed.clipID : mapped->second] =
                origin == originalTrackOf.end() ? track.proToolsName : origin->second;
        }
    return out;
}

std::string quotedList(const std::vector<std::string>& names) {
    std::string out = "[";
    for (std::size_t i = 0; i < names.size(); ++i) out += (i ? ", " : "") + Log::quoted(names[i]);
    return out + "]";
}

MultiAAFManifestEntry entryOf(const MultiAAFManifestBuilder::Input& input, const MultiAAFMergeResult::EntryDraft& draft,
                              std::int64_t targetSampleRate) {
    MultiAAFManifestEntry e;
    e.path = input.path;
    e.name = input.name;
    e.startSampleTarget = input.startSampleTarget;
    e.startSampleReal = input.startSampleReal;
    e.sourceSampleRate = input.classified.sampleRate;
    // A 48000 Hz AAF in a 96000 Hz session gets 2.0. A source rate below 1 gets 1.0, which also
    // avoids a division by zero.
    e.scale = input.classified.sampleRate == targetSampleRate || input.classified.sampleRate < 1
                  ? 1.0
                  : double(targetSampleRate) / double(input.classified.sampleRate);
    e.frameRate = input.classified.frameRate;
    e.startTimecode = input.original.startTimecode;
    const auto audio = audioTracks(input.original);
    for (const auto* t : audio) {
        e.originalTrackNames.push_back(t->proToolsName);
        e.originalTrackIDs.emplace(t->proToolsName, t->id); // the first track of a name
    }
    e.rawTrackNames = input.rawTrackNames;
    e.rawIndexByOriginalTrack = MultiAAFManifestBuilder::rawIndices(input.original.tracks, input.rawTrackNames);
    e.placements = draft.placements;
    e.clipOriginTrack = clipOrigins(input, draft);
    // An unmatched track is only logged; the entry still carries its name, without a raw index.
    for (const auto& name : e.originalTrackNames)
        if (!e.rawIndexByOriginalTrack.contains(name))
            Log::aaf().info("[Multi-AAF] " + Log::quoted(input.name) + ": track " + Log::quoted(name) +
                            " matches no track of the AAF (" + quotedList(input.rawTrackNames) + ")");
    return e;
}

} // namespace

std::vector<std::string> MultiAAFManifestBuilder::rawTrackNames(const morvane::AAFSessionPayload& of) {
    auto tracks = of.tracks;
    // The position in the sorted list is the raw index that rawIndices gives out and compares with
    // a track's sourceTrackIndex, so another order would link tracks to the wrong raw names.
    std::stable_sort(tracks.begin(), tracks.end(), [](const auto& a, const auto& b) { return a.index < b.index; });
    std::vector<std::string> out;
    for (const auto& t : tracks) out.push_back(t.name);
    return out;
}

// Each parsed name takes the first free raw track that fits, so order decides between equal names:
// "Dialog.1" and "Dialog.2" against two raw tracks called "Dialog" get 0 and 1. `consumed` arrives
// with the indices taken by position and gains each match made here.
std::map<std::string, std::int64_t> MultiAAFManifestBuilder::rawIndicesByName(const std::vector<std::string>& rawNames,
                                                                               const std::vector<std::string>& parsedNames,
                                                                               std::set<std::int64_t>& consumed) {
    std::map<std::string, std::int64_t> out;
    for (const auto& name : parsedNames) {
        const auto stripped = withoutFinalCounter(name);
        for (std::int64_t i = 0; i < std::int64_t(rawNames.size()); ++i) {
            if (consumed.contains(i)) continue;
            const auto& raw = rawNames[std::size_t(i)];
            const auto plain = plainRawName(raw);
            // Either form of the parsed name may equal either form of the raw one: "Dialog.1" fits
            // "Dialog (Stereo)" because both reduce to "Dialog".
            if (raw != name && raw != stripped && plain != name && plain != stripped) continue;
            out[name] = i;
            consumed.insert(i);
            break;
        }
    }
    return out;
}

std::map<std::string, std::int64_t> MultiAAFManifestBuilder::rawIndices(const std::vector<Track>& tracks,
                                                                        const std::vector<std::string>& rawNames) {
    std::map<std::string, std::int64_t> out;
    std::set<std::int64_t> used;
    // One flag per audio track. The second loop has to skip the same tracks as the first, or `k`
    // would fall out of step with the flags.
    std::vector<bool> mapped;
    for (const auto& t : tracks) {
        if (t.mediaType != MediaType::audio) continue;
        const auto i = t.sourceTrackIndex;
        // An index that is missing, out of range or already claimed by an earlier track sends this
        // track to the name pass.
        const bool byPosition = i && *i >= 0 && *i < std::int64_t(rawNames.size()) && !used.contains(*i);
        if (byPosition) {
            out[t.proToolsName] = *i;
            used.insert(*i);
        }
        mapped.push_back(byPosition);
    }
    // Names are tried only after all positions are claimed; otherwise a name match could take the
    // raw track that a later track points to by index.
    std::vector<std::string> unmapped;
    std::size_t k = 0;
    for (const auto& t : tracks) {
        if (t.mediaType != MediaType::audio) continue;
        if (!mapped[k++]) unmapped.push_back(t.proToolsName);
    }
    for (auto& [name, index] : rawIndicesByName(rawNames, unmapped, used)) out[name] = index;
    return out;
}

MultiAAFManifest MultiAAFManifestBuilder::manifest(const std::vector<Input>& inputs, const MultiAAFMergeResult& merge,
                                                   std::int64_t targetSampleRate, double targetFrameRate,
                                                   MultiAAFImportMode importMode) {
    MultiAAFManifest m;
    // Stands in for an input without a draft: its entry has no placements, and its clips keep
    // their own ids.
    const MultiAAFMergeResult::EntryDraft none;
    for (std::size_t i = 0; i < inputs.size(); ++i)
        m.entries.push_back(entryOf(inputs[i], i < merge.drafts.size() ? merge.drafts[i] : none, targetSampleRate));
    m.targetSampleRate = targetSampleRate;
    m.targetFrameRate = targetFrameRate;
    m.rebaseBaseSamples = merge.rebaseBaseSamples;
    m.importMode = importMode;
    return m;
}

} // namespace kadro
