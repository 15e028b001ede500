/*
 * Gathers single clip movements into runs that can travel as one. Movements are grouped by source
 * and target track, sorted by start, and closed into runs wherever an uncovered gap appears; fades
 * at a run's edges are then taken in. A second pass can merge neighbouring runs across empty
 * stretches, and it needs the order the first pass leaves. Events are fetched through the caller's
 * function, by track name.
 */
#include "KadroApp/Pipeline/Movements/MovementBatches.h"

#include "KadroApp/Pipeline/Movements/TrackEventTable.h"
#include "KadroShared/Core/Utils/UnicodeText.h"

#include <algorithm>
#include <map>

namespace kadro {
namespace {

using Moves = std::vector<MovementBatches::ValidatedMovement>;

// Closes runs over one group's movements, sorted by start.
void appendRuns(const Moves& group, const TrackEventTable& table, std::vector<MovementBatches::Run>& out) {
    // The group must not be empty; its movements share both track names, so the first one's serve
    // every run.
    const auto& first = group.front().movement;
    MovementBatches::Run run;
    // Widening waits until the run is complete, so the join test sees the clips' own ends, not the
    // fades'. The reset leaves `moves` empty, which is how the loop knows that no run is open.
    auto close = [&] {
        std::tie(run.start, run.end) = table.widenedOverEdgeFades(run.start, run.end);
        out.push_back(std::move(run));
        run = {};
    };
    for (const auto& m : group) {
        // After a clip ending at 200, one starting at 200 or earlier joins; one at 250 joins only
        // if fades cover 200 to 250.
        const bool joins =
            !run.moves.empty() && (run.end >= m.start || table.gapCoveredByFades(run.end, m.start));
        if (!run.moves.empty() && !joins) close();
        if (run.moves.empty()) run = {first.sourceTrackName, first.targetTrackName, m.start, m.end, {}};
        run.end = std::max(run.end, m.end);
        run.moves.push_back(m);
    }
    // The loop closes a run only when the next one begins, so the last is still open here.
    close();
}

} // namespace

std::vector<MovementBatches::Run> MovementBatches::runs(const std::vector<ValidatedMovement>& movements,
                                                        const EventsOf& events) {
    std::vector<Moves> groups;
    // Holds indexes, not pointers, since `groups` may reallocate as it grows.
    std::map<std::pair<std::string, std::string>, std::size_t> groupOf;
    for (const auto& m : movements) {
        auto [it, added] =
            groupOf.try_emplace({m.movement.sourceTrackName, m.movement.targetTrackName}, groups.size());
        if (added) groups.emplace_back();
        groups[it->second].push_back(m);
    }
    std::vector<Run> out;
    for (auto& group : groups) {
        std::stable_sort(group.begin(), group.end(),
                         [](const auto& a, const auto& b) { return a.start < b.start; });
        const TrackEventTable table(events(group.front().movement.sourceTrackName));
        appendRuns(group, table, out);
    }
    // Puts runs of one track pair side by side in time order, which `joinedOverFreeGaps` depends
    // on, as it compares each run only with the one before it.
    std::stable_sort(out.begin(), out.end(), [](const Run& a, const Run& b) {
        if (a.source != b.source) return UnicodeText::utf16Less(a.source, b.source);
        if (a.target != b.target) return UnicodeText::utf16Less(a.target, b.target);
        return a.start < b.start;
    });
    return out;
}

namespace {

// Ends are exclusive, so an event that stops exactly where the stretch begins does not block a
// join.
bool overlaps(std::int64_t start, std::int64_t end, std::int64_t from, std::int64_t to) {
    return start < to && from < end;
}

// Whether `next` can join `run`: nothing on the source between them, nothing on the target over the
// joined stretch, no movement but theirs on either track there.
bool joins(const MovementBatches::Run& run, const MovementBatches::Run& next, const MovementBatches::EventsOf& events,
           const std::vector<MovementBatches::ValidatedMovement>& all) {
    // Within a single track the moving clips would themselves lie in the target stretch, so such
    // runs are not joined.
    if (run.source != next.source || run.target != next.target || run.source == run.target) return false;
    const auto& source = events(run.source);
    // Only the gap is checked on the source, because the clips on either side of it are the ones
    // that move.
    if (std::any_of(source.begin(), source.end(),
                    [&](const ClipEvent& e) { return overlaps(e.start, e.end, run.end, next.start); }))
        return false;
    // The target is checked from the first run's start to the second's end: the joined range
    // travels as one, gap included.
    const auto& target = events(run.target);
    if (std::any_of(target.begin(), target.end(),
                    [&](const ClipEvent& e) { return overlaps(e.start, e.end, run.start, next.end); }))
        return false;
    return std::none_of(all.begin(), all.end(), [&](const MovementBatches::ValidatedMovement& v) {
        const auto& m = v.movement;
        // Movements of this same track pair do not block; any other that reads from or writes to
        // either track within the stretch does.
        if (m.sourceTrackName == run.source && m.targetTrackName == run.target) return false;
        const bool onEither = m.sourceTrackName == run.source || m.sourceTrackName == run.target ||
                              m.targetTrackName == run.source || m.targetTrackName == run.target;
        return onEither && overlaps(v.start, v.end, run.start, next.end);
    });
}

} // namespace

std::vector<MovementBatches::Run> MovementBatches::joinedOverFreeGaps(std::vector<Run> runs, const EventsOf& events,
                                                                      const std::vector<ValidatedMovement>& all) {
    std::vector<Run> out;
    for (auto& run : runs) {
        // Compares with the run as grown so far, so joins chain: 0-100 and 200-300 become 0-300,
        // which may then take in 400-500.
        if (!out.empty() && joins(out.back(), run, events, all)) {
            auto& joined = out.back();
            joined.end = std::max(joined.end, run.end);
            joined.moves.insert(joined.moves.end(), run.moves.begin(), run.moves.end());
            continue;
        }
        out.push_back(std::move(run));
    }
    return out;
}

// Builds a table for this one call; for many ranges on one track, a shared `TrackEventTable`
// avoids the repeated work, as `runs` does.
std::pair<std::int64_t, std::int64_t>
MovementBatches::extendingOverEdgeFades(const std::vector<ClipEvent>& events, std::int64_t start,
                                        std::int64_t end) {
    return TrackEventTable(events).widenedOverEdgeFades(start, end);
}

bool MovementBatches::gapIsCoveredByFades(const std::vector<ClipEvent>& events, std::int64_t from,
                                          std::int64_t to) {
    return TrackEventTable(events).gapCoveredByFades(from, to);
}

} // namespace kadro
