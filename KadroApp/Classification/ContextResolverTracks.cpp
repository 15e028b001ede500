// Stereo pairs, the stereo-twin merge, track votes and inherited track categories.
#include "KadroApp/Classification/ContextResolver.h"

#include "KadroApp/Classification/KeywordMatcher.h"
#include "KadroApp/Classification/SourceUses.h"
#include "KadroApp/Pipeline/StereoPairing.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/NumberText.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>

namespace kadro {
namespace {

std::vector<EntityID<Clip>> idsInStartOrder(const Track& track) {
    std::vector<EntityID<Clip>> out;
    for (const auto& placed : ContextResolver::startOrdered(track.clips)) out.push_back(placed.clipID);
    return out;
}

bool isResolved(ClipCategory c) { return c == ClipCategory::sfx || c == ClipCategory::music || c == ClipCategory::speech; }

// A track's vote speaks for its unresolved clips when enough of its clips voted (one in five of the
// unpinned ones) or when the track's own name says the same: a handful of named clips on a track of
// hundreds does not decide the rest.
constexpr std::size_t kVotersPerClip = 5;
// The audio alone takes a clip off its track only where its moves stay right across recording families
// the model never met, whose confidences overstate: on such material it hears effects as speech and
// speech as effects on many clips of a track, at any confidence. A long cue the model decided as music
// is rarely anything else: it leaves a dialogue or effects track, also where the model hears more of
// the track's clips otherwise (on such tracks too, its long cues were right as often).
constexpr double kLongCueSeconds = 10.0;
// On a track whose name says nothing, the audio alone also takes a clip off when the model heard it
// surely, over a transient's length, and its category holds at least a third of the track's voting clips
// (a track that mixes its material). One clip alone does not make a track mixed: on a track of three, a
// lone clip heard otherwise is a third.
constexpr double kSureConfidence = 0.99;
constexpr double kTransientSeconds = 1.0;
constexpr std::int64_t kMixedShare = 3;
constexpr std::int64_t kMixedLeast = 2;

constexpr std::string_view kHeardLongCue = "heard:long-cue";

bool decidedByModel(const ClipVerdict& v) {
    return v.decidedBy.starts_with("ml:") || v.decidedBy == kHeardLongCue;
}

bool isLongCue(const ClipVerdict& v, double seconds, ClipCategory onTrack) {
    return v.category == ClipCategory::music && seconds >= kLongCueSeconds &&
           (onTrack == ClipCategory::speech || onTrack == ClipCategory::sfx) && decidedByModel(v);
}

// Decided by the model at 0.99 or more, over a transient's length; not music shorter than a cue on an
// effects track, where such clips are stings and backgrounds.
bool heardSurely(const ClipVerdict& v, double seconds, ClipCategory onTrack) {
    if (v.category == ClipCategory::music && onTrack == ClipCategory::sfx && seconds < kLongCueSeconds)
        return false;
    return seconds >= kTransientSeconds && decidedByModel(v) && v.mlConfidence &&
           *v.mlConfidence >= kSureConfidence;
}

bool votesForItsClips(const Track& track, const VerdictMap& verdicts, const OwnEvidence& own) {
    std::size_t clips = 0, voters = 0;
    for (const auto& placed : track.clips) {
        const auto& v = ContextResolver::Context::verdict(placed.clipID, verdicts);
        if (v.isPinned) continue;
        ++clips;
        if (isResolved(v.category)) ++voters;
    }
    if (voters * kVotersPerClip >= clips) return true;
    if (const auto claim = own.ofTrack(track.id); claim && claim->category == track.category) return true;
    const auto named = KeywordMatcher::trackSignal(track.name);
    return named && named->category == track.category;
}

// A track without clips has only its name to go by ("Sync Dialogue", "Foley"); unknown without a signal.
ClipCategory namedCategory(const Track& track, const OwnEvidence& own) {
    if (const auto claim = own.ofTrack(track.id); claim && isResolved(claim->category))
        return claim->category;
    const auto named = KeywordMatcher::trackSignal(track.name);
    return named && isResolved(named->category) ? named->category : ClipCategory::unknown;
}

std::int64_t voters(const ContextResolver::Counts& counts) {
    std::int64_t n = 0;
    for (const auto& [c, count] : counts)
        n += count;
    return n;
}

// The category most voting clips hold; a tie goes to the heaviest of the tied categories (equal weights
// by category order). Speech has no head start here: on recordings of families the model never met, the
// clips it hears as speech on an effects or music track would carry the track with a third of the weight.
std::optional<ClipCategory> countWinner(const ContextResolver::Context::Tally& tally) {
    std::int64_t most = 0;
    for (const auto& [c, n] : tally.counts)
        most = std::max(most, n);
    if (most == 0) return std::nullopt;
    std::optional<ClipCategory> best;
    for (const auto& [c, n] : tally.counts) {
        if (n != most) continue;
        const double w = tally.weights.at(c), bestWeight = best ? tally.weights.at(*best) : 0;
        if (!best || w > bestWeight || (w == bestWeight && tieBreakOrder(c) < tieBreakOrder(*best))) best = c;
    }
    return best;
}

// A category other than the named one that more than half of the track's voting clips claim by their
// own evidence, each claim outweighing the track's name.
std::optional<ClipCategory> outvotingName(const Track& track, ClipCategory named, const VerdictMap& verdicts,
                                          const ContextResolver::Context::Tally& tally,
                                          const OwnEvidence& own) {
    std::map<ClipCategory, std::int64_t> claims;
    for (const auto& placed : track.clips) {
        const auto& v = ContextResolver::Context::verdict(placed.clipID, verdicts);
        if (v.category == named || !isResolved(v.category)) continue;
        if (own.clipOutweighsTrack(placed.clipID, v.category, track.id)) ++claims[v.category];
    }
    const auto all = voters(tally.counts);
    for (const auto& [c, n] : claims)
        if (2 * n > all) return c;
    return std::nullopt;
}

ClipCategory votedCategory(const Track& track, const ContextResolver::Context::Tally& tally,
                           const VerdictMap& verdicts, const OwnEvidence& own) {
    if (track.clips.empty()) return namedCategory(track, own);
    if (const auto claim = own.ofTrack(track.id); claim && isResolved(claim->category))
        return outvotingName(track, claim->category, verdicts, tally, own).value_or(claim->category);
    return countWinner(tally).value_or(ClipCategory::unknown);
}

// A clip's own name or metadata takes it off its track unless the editor cut its recording mostly on
// tracks of the track's kind: a name is the same on every clip of a recording, where it was cut is not.
bool ownClaimLeaves(const OwnEvidence& own, const SourceUses& uses, const EntityID<Clip>& clip,
                    ClipCategory claimed, const Track& track) {
    return own.clipOutweighsTrack(clip, claimed, track.id) &&
           !uses.liesMostlyWithItsTrack(clip, track.category, claimed);
}

std::string countsText(const ContextResolver::Counts& counts) {
    if (counts.empty()) return " (no weighted evidence)";
    std::vector<std::pair<ClipCategory, std::int64_t>> ordered(counts.begin(), counts.end());
    std::sort(ordered.begin(), ordered.end(),
              [](const auto& a, const auto& b) { return tieBreakOrder(a.first) < tieBreakOrder(b.first); });
    std::string out = " (";
    for (std::size_t i = 0; i < ordered.size(); ++i)
        out +=
            (i ? ", " : "") + std::string(enumText(ordered[i].first)) + "=" + decimalText(ordered[i].second);
    return out + " clips)";
}

} // namespace

std::vector<ContextResolver::StereoPair> ContextResolver::stereoPairs(const std::vector<Track>& tracks) {
    std::vector<const Track*> audio;
    for (const auto& t : tracks)
        if (t.mediaType == MediaType::audio) audio.push_back(&t);

    struct Slot {
        const Track* left = nullptr;
        const Track* right = nullptr;
    };
    std::vector<std::string> bases;
    std::unordered_map<std::string, Slot> slots;
    for (const Track* t : audio) {
        auto side = StereoPairing::side(t->name);
        if (!side) continue;
        auto [it, inserted] = slots.try_emplace(side->base);
        if (inserted) bases.push_back(side->base);
        (side->isLeft ? it->second.left : it->second.right) = t;
    }
    std::vector<StereoPair> out;
    std::set<std::string> taken; // track id texts
    for (const auto& base : bases) {
        const Slot& slot = slots[base];
        if (!slot.left || !slot.right) continue;
        out.push_back(StereoPair{*slot.left, *slot.right});
        taken.insert(slot.left->id.rawValue.text());
        taken.insert(slot.right->id.rawValue.text());
    }

    std::vector<std::string> identifiers;
    std::unordered_map<std::string, std::vector<const Track*>> groups;
    for (const Track* t : audio) {
        if (!t->stereoPairID) continue;
        auto& group = groups[*t->stereoPairID];
        if (group.empty()) identifiers.push_back(*t->stereoPairID);
        group.push_back(t);
    }
    for (const auto& identifier : identifiers) {
        const auto& group = groups[identifier];
        if (group.size() != 2) continue;
        const bool secondIsLeft = group[0]->channel != Track::Channel::left && group[1]->channel == Track::Channel::left;
        const Track* left = secondIsLeft ? group[1] : group[0];
        const Track* right = secondIsLeft ? group[0] : group[1];
        if (left->name.empty() || right->name.empty()) continue;
        if (taken.count(left->id.rawValue.text()) || taken.count(right->id.rawValue.text())) continue;
        out.push_back(StereoPair{*left, *right});
    }
    return out;
}

VerdictMap ContextResolver::mergingStereoTwins(const std::vector<Track>& tracks, const Context& context,
                                               VerdictMap verdicts) {
    for (const auto& pair : stereoPairs(tracks)) {
        std::unordered_map<std::int64_t, EntityID<Clip>> rightByStart;
        for (const auto& placed : startOrdered(pair.right.clips)) rightByStart[placed.startSample] = placed.clipID;
        for (const auto& placed : startOrdered(pair.left.clips)) {
            auto twin = rightByStart.find(placed.startSample);
            if (twin == rightByStart.end()) continue;
            const EntityID<Clip> leftID = placed.clipID, rightID = twin->second;
            const ClipVerdict lv = Context::verdict(leftID, verdicts);
            const ClipVerdict rv = Context::verdict(rightID, verdicts);
            if (lv.category == rv.category) continue;
            const Weights weights{{lv.category, context.weight(leftID, lv)}, {rv.category, context.weight(rightID, rv)}};
            const auto winner = weightedWinner(weights);
            const bool leftWins = !winner || *winner == lv.category;
            const EntityID<Clip>& target = leftWins ? rightID : leftID;
            const ClipVerdict& source = leftWins ? lv : rv;
            ClipVerdict tv = Context::verdict(target, verdicts);
            if (tv.isPinned) continue;
            tv.category = source.category;
            tv.subcategoryID = source.subcategoryID;
            tv.decidedBy = "merge:stereo-twin";
            verdicts[target] = std::move(tv);
        }
    }
    return verdicts;
}

std::vector<Track> ContextResolver::votingTracks(std::vector<Track> tracks, const Context& context,
                                                 const VerdictMap& verdicts, const OwnEvidence& own) {
    for (auto& track : tracks) {
        if (track.mediaType != MediaType::audio) continue;
        const auto tally = context.tally(idsInStartOrder(track), verdicts);
        track.category = votedCategory(track, tally, verdicts, own);
        const auto claim = own.ofTrack(track.id);
        Log::general().debug("[Classify] Track " + Log::quoted(track.name) + " → " +
                             std::string(enumText(track.category)) + countsText(tally.counts) +
                             (claim ? ", named " + std::string(enumText(claim->category)) : ""));
    }
    return tracks;
}

VerdictMap ContextResolver::followingWhatWasHeard(const std::vector<Track>& tracks, const Context& context,
                                                  const OwnEvidence& own, VerdictMap verdicts) {
    std::int64_t changed = 0;
    for (const auto& track : tracks) {
        if (track.mediaType != MediaType::audio ||
            (track.category != ClipCategory::speech && track.category != ClipCategory::sfx))
            continue;
        for (const auto& placed : track.clips) {
            ClipVerdict v = Context::verdict(placed.clipID, verdicts);
            if (v.isPinned || isResolved(v.category)) continue;
            if (own.heardOf(placed.clipID) != ClipCategory::music ||
                context.seconds(placed.clipID) < kLongCueSeconds)
                continue;
            v.category = ClipCategory::music;
            v.decidedBy = std::string(kHeardLongCue);
            verdicts[placed.clipID] = std::move(v);
            ++changed;
        }
    }
    if (changed > 0)
        Log::general().debug("[Classify] " + decimalText(changed) +
                             " unresolved clip(s) heard as music took it: cues of 10 s or more");
    return verdicts;
}

VerdictMap ContextResolver::inheritingTrackCategory(const std::vector<Track>& tracks, VerdictMap verdicts,
                                                    const OwnEvidence& own) {
    std::int64_t changed = 0;
    for (const auto& track : tracks) {
        if (track.mediaType != MediaType::audio || !isResolved(track.category)) continue;
        if (!votesForItsClips(track, verdicts, own)) {
            Log::general().debug("[Classify] Track " + Log::quoted(track.name) +
                                 " passes nothing on: too few of its clips voted");
            continue;
        }
        for (const auto& placed : track.clips) {
            ClipVerdict v = Context::verdict(placed.clipID, verdicts);
            if (v.isPinned || (v.category != ClipCategory::others && v.category != ClipCategory::unknown)) continue;
            v.category = track.category;
            v.decidedBy = "inherit:track";
            verdicts[placed.clipID] = std::move(v);
            ++changed;
        }
    }
    if (changed > 0)
        Log::general().debug("[Classify] " + decimalText(changed) +
                             " unresolved clip(s) inherited their track's category");
    return verdicts;
}

VerdictMap ContextResolver::keepingUnbackedClips(const std::vector<Track>& tracks, const Context& context,
                                                 const OwnEvidence& own, VerdictMap verdicts) {
    const SourceUses uses(tracks, context.clips);
    for (const auto& track : tracks) {
        if (track.mediaType != MediaType::audio || !isResolved(track.category)) continue;
        Counts counts;
        for (const auto& placed : track.clips) {
            const auto& v = Context::verdict(placed.clipID, verdicts);
            if (!v.isPinned && isResolved(v.category)) ++counts[v.category];
        }
        const bool named = own.ofTrack(track.id).has_value();
        const auto all = voters(counts);
        std::int64_t kept = 0;
        for (const auto& placed : track.clips) {
            ClipVerdict v = Context::verdict(placed.clipID, verdicts);
            if (v.isPinned || !isResolved(v.category) || v.category == track.category) continue;
            if (ownClaimLeaves(own, uses, placed.clipID, v.category, track)) continue;
            if (uses.liesMostlyOn(placed.clipID, v.category, track.category)) continue;
            const double seconds = context.seconds(placed.clipID);
            if (isLongCue(v, seconds, track.category)) continue;
            const bool mixed =
                !named && counts[v.category] >= kMixedLeast && kMixedShare * counts[v.category] >= all;
            if (mixed && heardSurely(v, seconds, track.category)) continue;
            v.category = track.category;
            v.subcategoryID.reset();
            v.decidedBy = "kept:track-context";
            verdicts[placed.clipID] = std::move(v);
            ++kept;
        }
        if (kept > 0)
            Log::general().debug("[Classify] " + Log::quoted(track.name) + ": " + decimalText(kept) +
                                 " clip(s) kept as the track's " + std::string(enumText(track.category)) +
                                 ": no evidence of their own outweighs the track");
    }
    return verdicts;
}

VerdictMap ContextResolver::followingItsRecording(const std::vector<Track>& tracks, const Context& context,
                                                  VerdictMap verdicts) {
    const SourceUses uses(tracks, context.clips);
    std::int64_t changed = 0;
    for (const auto& track : tracks) {
        if (track.mediaType != MediaType::audio || !isResolved(track.category)) continue;
        for (const auto& placed : track.clips) {
            ClipVerdict v = Context::verdict(placed.clipID, verdicts);
            if (v.isPinned || v.category != track.category) continue;
            const auto elsewhere = uses.liesMostlyElsewhere(placed.clipID, track.category);
            if (!elsewhere) continue;
            v.category = *elsewhere;
            v.subcategoryID.reset();
            v.decidedBy = "context:recording-uses";
            verdicts[placed.clipID] = std::move(v);
            ++changed;
        }
    }
    if (changed > 0)
        Log::general().debug("[Classify] " + decimalText(changed) +
                             " clip(s) left for the kind of track their recording lies mostly on");
    return verdicts;
}

std::unordered_set<EntityID<Clip>> ContextResolver::strongLeavers(const std::vector<Track>& tracks,
                                                                  const Context& context,
                                                                  const OwnEvidence& own,
                                                                  const VerdictMap& verdicts) {
    const SourceUses uses(tracks, context.clips);
    std::unordered_set<EntityID<Clip>> out;
    for (const auto& track : tracks) {
        if (track.mediaType != MediaType::audio || !isResolved(track.category)) continue;
        for (const auto& placed : track.clips) {
            const auto& v = Context::verdict(placed.clipID, verdicts);
            if (v.isPinned || !isResolved(v.category) || v.category == track.category) continue;
            if (ownClaimLeaves(own, uses, placed.clipID, v.category, track) ||
                uses.liesMostlyOn(placed.clipID, v.category, track.category))
                out.insert(placed.clipID);
        }
    }
    return out;
}

} // namespace kadro
