#include "KadroApp/Pipeline/Movements/MovementValidation.h"

#include "KadroApp/Pipeline/Movements/TrackEventTable.h"
#include "KadroShared/Core/Utils/CheckedMath.h"
#include "KadroShared/Core/Utils/Log.h"

#include <algorithm>
#include <memory>

namespace kadro {
namespace {

std::int64_t distanceBetween(std::int64_t a, std::int64_t b) {
    return a > b ? a - b : b - a;
}

// Where the session should hold the movement's clip: its own start, shifted by the offset, and the
// caller's expected position, without repeats.
std::vector<std::int64_t> candidatePositions(const ClipMovement& m, std::int64_t offset,
                                             const MovementValidation::ExpectedPosition& expected) {
    std::vector<std::int64_t> out{m.startSample};
    auto add = [&](std::int64_t p) {
        if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
    };
    add(saturatingAdd(m.startSample, offset));
    if (expected) add(expected(m));
    return out;
}

struct FoundRange {
    std::int64_t start = 0;
    std::int64_t end = 0;
    std::optional<std::string> matchedName;
    bool isClipsOwn = false; // the range is a real clip's event, not a fade's or a guess
};

// One validate call: the events it has claimed and the per-track lookup tables it built.
class ValidationRun {
public:
    ValidationRun(const SessionClipIndex& index, const std::unordered_set<std::string>& existingTracks,
                  std::int64_t offset, const std::unordered_map<EntityID<Clip>, std::int64_t>& durations,
                  const MovementValidation::ExpectedPosition& expected)
        : index_(index), existingTracks_(existingTracks), offset_(offset), durations_(durations),
          expected_(expected) {}

    void check(const ClipMovement& m, MovementValidation::Result& result) {
        std::string refusal;
        auto range = accepted(m, refusal);
        if (range) refusal = clashOnTarget(m, *range);
        if (!range || !refusal.empty()) {
            result.skipped.emplace_back(m, std::move(refusal));
            return;
        }
        consumed_[m.sourceTrackName].insert(range->start);
        landing_[m.targetTrackName].push_back({range->start, range->end, m.sourceTrackName, m.clipName});
        result.valid.push_back({m, range->start, range->end});
        if (range->matchedName) result.matchedNames[m.clipID] = *range->matchedName;
    }

private:
    // A range already bound for the same target track from another source track.
    struct Landing {
        std::int64_t start = 0;
        std::int64_t end = 0;
        std::string sourceTrack;
        std::string clipName;
    };

    // Two source tracks merged onto one target: a clip that would land over one accepted from the other
    // track would overwrite it when pasted, so it is refused and stays on its own track.
    std::string clashOnTarget(const ClipMovement& m, const FoundRange& range) const {
        const auto landed = landing_.find(m.targetTrackName);
        if (landed == landing_.end()) return {};
        for (const auto& other : landed->second)
            if (other.sourceTrack != m.sourceTrackName && range.start < other.end && other.start < range.end)
                return "overlaps " + Log::quoted(other.clipName) + " from " + Log::quoted(other.sourceTrack) +
                       " on " + Log::quoted(m.targetTrackName);
        return {};
    }

    std::optional<FoundRange> accepted(const ClipMovement& m, std::string& refusal) {
        if (!index_.holdsTrack(m.sourceTrackName)) {
            refusal = "source track " + Log::quoted(m.sourceTrackName) + " is not in the session";
            return std::nullopt;
        }
        if (!existingTracks_.contains(m.targetTrackName)) {
            refusal = "target track " + Log::quoted(m.targetTrackName) + " does not exist";
            return std::nullopt;
        }
        const auto& table = tableOf(m.sourceTrackName);
        auto range = sourceRange(m, table);
        if (!range) {
            refusal = "clip " + Log::quoted(m.clipName) + " not found and its length is unknown";
            return std::nullopt;
        }
        if (range->end - range->start <= TrackEventTable::shortRangeLength) {
            const auto [start, end] = table.widenedOverEdgeFades(range->start, range->end);
            if (end - start <= TrackEventTable::shortRangeLength) {
                refusal = "too short to select";
                return std::nullopt;
            }
            range->matchedName.reset();
        }
        // A range that starts on a fade runs on to the end of the next clip long enough to select; a
        // clip's own range that shares its start with a cross fade stays as it is.
        if (const auto* f = table.firstStartingAt(range->start); f && f->isFade() && !range->isClipsOwn) {
            const auto* g = table.firstSelectableClipFrom(f->end);
            if (!g) {
                refusal = "only a fade at this position";
                return std::nullopt;
            }
            range->end = g->end;
        }
        return range;
    }

    // The event that is this clip (by name near where it belongs, else any event near a candidate
    // position), else the clip's known length at the expected position when that covers no event.
    std::optional<FoundRange> sourceRange(const ClipMovement& m, const TrackEventTable& table) const {
        const auto x = expected_ ? expected_(m) : saturatingAdd(m.startSample, offset_);
        const auto& consumed = consumedOn(m.sourceTrackName);
        std::optional<ClipEvent> nearest;
        for (auto& e : index_.instances(m.clipName, m.sourceTrackName)) {
            if (consumed.contains(e.start)) continue;
            if (!nearest || distanceBetween(e.start, x) < distanceBetween(nearest->start, x))
                nearest = std::move(e);
        }
        if (nearest && distanceBetween(nearest->start, x) <= MovementValidation::searchRadius)
            return FoundRange{nearest->start, nearest->end, nearest->name, !nearest->isFade()};
        const auto candidates = candidatePositions(m, offset_, expected_);
        const auto i = table.closestTo(candidates, MovementValidation::searchRadius,
                                       [&](const ClipEvent& e) { return consumed.contains(e.start); });
        if (i >= 0) {
            const auto& e = table.events()[static_cast<std::size_t>(i)];
            return FoundRange{e.start, e.end, e.name, !e.isFade()};
        }
        auto length = durations_.find(m.clipID);
        if (length == durations_.end() || length->second <= 0) return std::nullopt;
        const auto end = saturatingAdd(x, length->second);
        // A guessed range over clips already there would cut the wrong material.
        if (table.overlaps(x, end)) return std::nullopt;
        return FoundRange{x, end, std::nullopt};
    }

    const TrackEventTable& tableOf(const std::string& track) {
        auto& slot = tables_[track];
        if (!slot) slot = std::make_unique<TrackEventTable>(index_.events(track));
        return *slot;
    }

    const std::unordered_set<std::int64_t>& consumedOn(const std::string& track) const {
        static const std::unordered_set<std::int64_t> none;
        auto it = consumed_.find(track);
        return it == consumed_.end() ? none : it->second;
    }

    const SessionClipIndex& index_;
    const std::unordered_set<std::string>& existingTracks_;
    std::int64_t offset_;
    const std::unordered_map<EntityID<Clip>, std::int64_t>& durations_;
    const MovementValidation::ExpectedPosition& expected_;
    std::unordered_map<std::string, std::unordered_set<std::int64_t>> consumed_; // claimed event starts
    std::unordered_map<std::string, std::vector<Landing>> landing_;                // by target track
    std::unordered_map<std::string, std::unique_ptr<TrackEventTable>> tables_;
};

} // namespace

std::optional<std::int64_t> MovementValidation::votedOffset(const std::vector<ClipMovement>& movements,
                                                            const SessionClipIndex& index) {
    std::vector<std::pair<std::int64_t, std::int64_t>> votes; // (difference, count) in first-seen order
    std::unordered_map<std::int64_t, std::size_t> slot;
    for (const auto& m : movements) {
        auto e = index.event(m.clipName, m.sourceTrackName);
        if (!e) continue;
        const auto difference = e->start - m.startSample;
        auto [it, added] = slot.try_emplace(difference, votes.size());
        if (added) votes.emplace_back(difference, 0);
        ++votes[it->second].second;
    }
    if (votes.empty()) return std::nullopt;
    auto best = votes.begin();
    for (auto it = votes.begin(); it != votes.end(); ++it)
        if (it->second > best->second) best = it;
    return best->first;
}

MovementValidation::Result
MovementValidation::validate(const std::vector<ClipMovement>& movements, const SessionClipIndex& index,
                             const std::unordered_set<std::string>& existingTracks, std::int64_t offset,
                             const std::unordered_map<EntityID<Clip>, std::int64_t>& durations,
                             const ExpectedPosition& expectedPosition) {
    Result result;
    ValidationRun run(index, existingTracks, offset, durations, expectedPosition);
    for (const auto& m : movements)
        run.check(m, result);
    return result;
}

} // namespace kadro
