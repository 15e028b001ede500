// Stereo pairs, the stereo-twin merge, track votes and inherited track categories.
#include "KadroApp/Classification/ContextResolver.h"

#include "KadroApp/Classification/KeywordMatcher.h"
#include "KadroApp/Pipeline/StereoPairing.h"
#include "KadroShared/Core/Utils/DartNumber.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/NumberText.h"

#include <algorithm>
#include <set>

namespace kadro {
namespace {

std::vector<EntityID<Clip>> idsInStartOrder(const Track& track) {
    std::vector<EntityID<Clip>> out;
    for (const auto& placed : ContextResolver::startOrdered(track.clips)) out.push_back(placed.clipID);
    return out;
}

std::string weightsText(const ContextResolver::Weights& weights) {
    if (weights.empty()) return " (no weighted evidence)";
    std::vector<std::pair<ClipCategory, double>> ordered(weights.begin(), weights.end());
    std::sort(ordered.begin(), ordered.end(),
              [](const auto& a, const auto& b) { return tieBreakOrder(a.first) < tieBreakOrder(b.first); });
    std::string out = " (";
    for (std::size_t i = 0; i < ordered.size(); ++i)
        out += (i ? ", " : "") + std::string(enumText(ordered[i].first)) + "=" + DartNumber::fixed(ordered[i].second, 1);
    return out + ")";
}

bool isResolved(ClipCategory c) { return c == ClipCategory::sfx || c == ClipCategory::music || c == ClipCategory::speech; }

// A track's vote speaks for its unresolved clips when enough of its clips voted (one in five of the
// unpinned ones) or when the track's own name says the same: a handful of named clips on a track of
// hundreds does not decide the rest.
constexpr std::size_t kVotersPerClip = 5;

bool votesForItsClips(const Track& track, const VerdictMap& verdicts) {
    std::size_t clips = 0, voters = 0;
    for (const auto& placed : track.clips) {
        const auto& v = ContextResolver::Context::verdict(placed.clipID, verdicts);
        if (v.isPinned) continue;
        ++clips;
        if (isResolved(v.category)) ++voters;
    }
    if (voters * kVotersPerClip >= clips) return true;
    const auto named = KeywordMatcher::trackSignal(track.name);
    return named && named->category == track.category;
}

// A track without clips has only its name to go by ("Sync Dialogue", "Foley"); unknown without a signal.
ClipCategory namedCategory(const std::string& name) {
    const auto named = KeywordMatcher::trackSignal(name);
    return named && isResolved(named->category) ? named->category : ClipCategory::unknown;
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
                                                 const VerdictMap& verdicts) {
    for (auto& track : tracks) {
        if (track.mediaType != MediaType::audio) continue;
        const auto tally = context.tally(idsInStartOrder(track), verdicts);
        track.category = weightedWinner(tally.weights, &tally.counts).value_or(ClipCategory::unknown);
        if (track.clips.empty()) track.category = namedCategory(track.name);
        Log::general().debug("[Classify] Track " + Log::quoted(track.name) + " → " +
                             std::string(enumText(track.category)) + weightsText(tally.weights));
    }
    return tracks;
}

VerdictMap ContextResolver::inheritingTrackCategory(const std::vector<Track>& tracks, VerdictMap verdicts) {
    std::int64_t changed = 0;
    for (const auto& track : tracks) {
        if (track.mediaType != MediaType::audio || !isResolved(track.category)) continue;
        if (!votesForItsClips(track, verdicts)) {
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

} // namespace kadro
