#include "KadroApp/Classification/ContextResolver.h"

#include "KadroApp/Classification/KeywordMatcher.h"
#include "KadroShared/Core/Utils/CheckedMath.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace kadro {
namespace {

constexpr std::int64_t kRunGap = 2400;
constexpr double kSpeechShare = 0.35;

// Categories in tie-break order: speech, music, sfx, unknown, others, video.
std::vector<ClipCategory> inTieBreakOrder(const ContextResolver::Weights& weights) {
    std::vector<ClipCategory> out;
    for (const auto& [c, w] : weights) out.push_back(c);
    std::sort(out.begin(), out.end(), [](auto a, auto b) { return tieBreakOrder(a) < tieBreakOrder(b); });
    return out;
}

bool allSameCategory(const std::vector<EntityID<Clip>>& ids, const VerdictMap& verdicts) {
    std::set<ClipCategory> seen;
    for (const auto& id : ids) seen.insert(ContextResolver::Context::verdict(id, verdicts).category);
    return seen.size() <= 1;
}

// Tallies `ids` and relabels them to the weighted winner; returns how many changed.
std::int64_t unify(const std::vector<EntityID<Clip>>& ids, const std::string& by,
                   const ContextResolver::Context& context, VerdictMap& verdicts) {
    auto tally = context.tally(ids, verdicts);
    auto winner = ContextResolver::weightedWinner(tally.weights, &tally.counts);
    if (!winner) return 0;
    return ContextResolver::adopt(*winner, by, ids, verdicts);
}

bool mergesTrack(const Track& t) { return t.mediaType == MediaType::audio && t.clips.size() > 1; }

std::int64_t durationOf(const EntityID<Clip>& id, const ContextResolver::ClipTable& clips) {
    auto it = clips.find(id);
    return it == clips.end() ? 0 : it->second.durationSamples;
}

} // namespace

const ClipVerdict& ContextResolver::Context::unclassified() {
    static const ClipVerdict verdict{ClipCategory::unknown, std::nullopt, 0, false, false, "unclassified",
                                     std::nullopt, {}};
    return verdict;
}

const ClipVerdict& ContextResolver::Context::verdict(const EntityID<Clip>& id, const VerdictMap& verdicts) {
    auto it = verdicts.find(id);
    return it == verdicts.end() ? unclassified() : it->second;
}

double ContextResolver::Context::weight(const EntityID<Clip>& id, const ClipVerdict& v) const {
    if (v.isPinned || v.category == ClipCategory::others || v.category == ClipCategory::unknown) return 0;
    const double factor = v.margin <= 0 ? 0.5 : 0.5 + std::min(v.margin, 1.5);
    const double w = factor * seconds(id);
    return std::isfinite(w) ? w : 0;
}

double ContextResolver::Context::seconds(const EntityID<Clip>& id) const {
    if (sampleRate <= 0) return 0;
    return static_cast<double>(durationOf(id, clips)) / static_cast<double>(sampleRate);
}

ContextResolver::Context::Tally ContextResolver::Context::tally(const std::vector<EntityID<Clip>>& ids,
                                                                const VerdictMap& in) const {
    Tally t;
    for (const auto& id : ids) {
        const auto& v = verdict(id, in);
        const double w = weight(id, v);
        if (!(w > 0)) continue;
        t.weights[v.category] += w;
        t.counts[v.category] += 1;
    }
    return t;
}

std::optional<ClipCategory> ContextResolver::weightedWinner(const Weights& weights, const Counts* counts) {
    double total = 0;
    for (auto c : inTieBreakOrder(weights)) total += weights.at(c);
    auto speech = weights.find(ClipCategory::speech);
    if (speech != weights.end() && total > 0 && speech->second > 0 && speech->second >= kSpeechShare * total) {
        if (!counts) return ClipCategory::speech;
        auto n = counts->count(ClipCategory::speech) ? counts->at(ClipCategory::speech) : 1;
        std::int64_t m = 1;
        for (const auto& [c, count] : *counts)
            if (c != ClipCategory::speech) m = std::max(m, count);
        if (n >= m) return ClipCategory::speech;
    }
    std::optional<ClipCategory> best;
    double bestWeight = 0;
    for (auto c : inTieBreakOrder(weights)) {
        const double w = weights.at(c);
        if (w > 0 && (!best || w > bestWeight)) {
            best = c;
            bestWeight = w;
        }
    }
    return best;
}

std::int64_t ContextResolver::adopt(ClipCategory category, const std::string& by,
                                    const std::vector<EntityID<Clip>>& clipIDs, VerdictMap& verdicts) {
    std::int64_t changed = 0;
    for (const auto& id : clipIDs) {
        ClipVerdict v = Context::verdict(id, verdicts);
        if (v.isPinned || v.category == category) continue;
        v.category = category;
        v.subcategoryID.reset();
        v.decidedBy = by;
        verdicts[id] = std::move(v);
        ++changed;
    }
    return changed;
}

std::vector<PlacedClip> ContextResolver::startOrdered(std::vector<PlacedClip> placements) {
    std::stable_sort(placements.begin(), placements.end(),
                     [](const PlacedClip& a, const PlacedClip& b) { return a.startSample < b.startSample; });
    return placements;
}

std::vector<std::vector<EntityID<Clip>>> ContextResolver::runs(const Track& of, const ClipTable& clips) {
    std::vector<std::vector<EntityID<Clip>>> out;
    std::int64_t furthestEnd = std::numeric_limits<std::int64_t>::min();
    for (const auto& placed : startOrdered(of.clips)) {
        const std::int64_t start = placed.startSample;
        const std::int64_t end = saturatingAdd(start, durationOf(placed.clipID, clips));
        if (!out.empty() && saturatingAdd(furthestEnd, kRunGap) >= start) {
            out.back().push_back(placed.clipID);
            furthestEnd = std::max(furthestEnd, end);
        } else {
            out.push_back({placed.clipID});
            furthestEnd = end;
        }
    }
    return out;
}

VerdictMap ContextResolver::mergingTakes(const std::vector<TakeBlocks::Block>& blocks, const Context& context,
                                         VerdictMap verdicts) {
    std::int64_t total = 0;
    for (const auto& block : blocks) {
        const auto ids = block.clipIDs();
        if (allSameCategory(ids, verdicts)) continue;
        total += unify(ids, "merge:take", context, verdicts);
    }
    if (total > 0)
        Log::general().debug("[Classify] take merge unified " + decimalText(total) +
                             " channel(s) with the rest of their take");
    return verdicts;
}

VerdictMap ContextResolver::mergingFamilies(const std::vector<Track>& tracks, const Context& context,
                                            VerdictMap verdicts) {
    for (const auto& track : tracks) {
        if (!mergesTrack(track)) continue;
        std::vector<std::string> order;
        std::unordered_map<std::string, std::vector<EntityID<Clip>>> families;
        for (const auto& placed : track.clips) {
            if (Context::verdict(placed.clipID, verdicts).isPinned) continue;
            auto it = context.clips.find(placed.clipID);
            const std::string base = KeywordMatcher::clipBaseName(it == context.clips.end() ? "" : it->second.name);
            if (base.empty()) continue;
            auto& family = families[base];
            if (family.empty()) order.push_back(base);
            family.push_back(placed.clipID);
        }
        std::int64_t changed = 0;
        for (const auto& base : order) {
            const auto& ids = families[base];
            if (ids.size() < 2 || allSameCategory(ids, verdicts)) continue;
            changed += unify(ids, "merge:family", context, verdicts);
        }
        if (changed > 0)
            Log::general().debug("[Classify] " + Log::quoted(track.name) + ": family merge unified " +
                                 decimalText(changed) + " clip(s) to their source's weighted majority");
    }
    return verdicts;
}

VerdictMap ContextResolver::mergingRuns(const std::vector<Track>& tracks, const Context& context, VerdictMap verdicts) {
    for (const auto& track : tracks) {
        if (!mergesTrack(track)) continue;
        std::int64_t changed = 0;
        for (const auto& run : runs(track, context.clips))
            if (run.size() > 1) changed += unify(run, "merge:run", context, verdicts);
        if (changed > 0)
            Log::general().debug("[Classify] " + Log::quoted(track.name) + ": run merge unified " +
                                 decimalText(changed) + " clip(s) to the weighted majority");
    }
    return verdicts;
}

} // namespace kadro
