/*
 * Answers position questions about one track's events from indexes that the constructor sorts and
 * accumulates once, so that a query need not scan the whole list. Fades and real clips are kept
 * apart where only one kind matters, while the order by start holds both. Results are list
 * positions or pointers into the caller's vector, so changing that list after construction leaves
 * the indexes out of step with it.
 */
#include "KadroApp/Pipeline/Movements/TrackEventTable.h"

#include "KadroShared/Core/Utils/CheckedMath.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

namespace kadro {

TrackEventTable::TrackEventTable(const std::vector<ClipEvent>& events) : events_(events) {
    // A fade stops at a real clip on its far side: one ending at the fade's start and beginning before it,
    // or one beginning at the fade's end and ending after it.
    std::unordered_set<std::int64_t> clipEnds, clipStarts;
    // A clip of no length is left out: it has no extent on the fade's far side, so it must not
    // stop the widening.
    for (const auto& e : events)
        if (!e.isFade() && e.start < e.end) clipEnds.insert(e.end), clipStarts.insert(e.start);

    // Going up the list puts each index vector in ascending order, which the binary search in
    // firstFrom needs, and lets try_emplace keep the earliest event at a start.
    for (std::uint32_t i = 0; i < events.size(); ++i) {
        const auto& e = events[i];
        firstAt_.try_emplace(e.start, i);
        if (!e.isFade()) {
            if (e.length() > shortRangeLength) longClips_.emplace_back(e.start, i);
            continue;
        }
        // In the edge maps such a fade would count as a move on every walk, and
        // widenedOverEdgeFades would never end.
        if (e.start >= e.end) continue; // a fade of no length moves nothing
        fadeReach_.emplace_back(e.start, e.end);
        if (!clipEnds.contains(e.start)) fadesEndingAt_[e.end].push_back(i);
        if (!clipStarts.contains(e.end)) fadesStartingAt_[e.start].push_back(i);
    }

    std::sort(fadeReach_.begin(), fadeReach_.end());
    // Fades (0,10), (2,5), (8,20) become reaches 10, 10, 20, so one entry answers for all fades
    // starting at or before it.
    for (std::size_t i = 1; i < fadeReach_.size(); ++i)
        fadeReach_[i].second = std::max(fadeReach_[i].second, fadeReach_[i - 1].second);

    std::sort(longClips_.begin(), longClips_.end());
    // Runs backwards to leave the smallest list index from each start onwards: starts 0, 5000,
    // 9000 with indexes 2, 0, 1 become 0, 0, 1.
    for (std::size_t i = longClips_.size(); i-- > 1;)
        longClips_[i - 1].second = std::min(longClips_[i - 1].second, longClips_[i].second);

    byStart_.resize(events.size());
    for (std::uint32_t i = 0; i < events.size(); ++i)
        byStart_[i] = i;
    std::stable_sort(byStart_.begin(), byStart_.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return events[a].start < events[b].start; });
    furthestEnd_.reserve(byStart_.size());
    auto furthest = std::numeric_limits<std::int64_t>::min();
    for (auto i : byStart_)
        furthestEnd_.push_back(furthest = std::max(furthest, events[i].end));
}

std::ptrdiff_t TrackEventTable::firstFrom(const std::unordered_map<std::int64_t, Indexes>& map,
                                          std::int64_t key, std::size_t from) {
    auto it = map.find(key);
    if (it == map.end()) return -1;
    auto pos = std::lower_bound(it->second.begin(), it->second.end(), from);
    return pos == it->second.end() ? -1 : static_cast<std::ptrdiff_t>(*pos);
}

std::pair<std::int64_t, std::int64_t> TrackEventTable::widenedOverEdgeFades(std::int64_t start,
                                                                            std::int64_t end) const {
    // Walks the fades in list order, as often as a walk moves a bound; each move is strictly outward.
    std::size_t from = 0;
    // With start 100 and the fades [80,90) and [90,100) in that list order, the first walk takes
    // only the second fade and moves start to 90. The next walk begins at index 0 again and takes
    // the first, giving 80. A full walk without a move ends the loop.
    bool moved = false;
    for (;;) {
        const auto atStart = firstFrom(fadesEndingAt_, start, from);
        const auto atEnd = firstFrom(fadesStartingAt_, end, from);
        if (atStart < 0 && atEnd < 0) {
            if (!moved) return {start, end};
            from = 0, moved = false;
            continue;
        }
        const bool startSide = atStart >= 0 && (atEnd < 0 || atStart <= atEnd);
        const auto i = startSide ? atStart : atEnd;
        if (startSide)
            start = events_[i].start;
        else
            end = events_[i].end;
        from = static_cast<std::size_t>(i) + 1;
        moved = true;
    }
}

bool TrackEventTable::gapCoveredByFades(std::int64_t from, std::int64_t to) const {
    auto cursor = from;
    // The cursor strictly grows or the search fails. Over fades (0,10) and (8,20), the gap from 0
    // to 15 takes the cursor to 10, then to 20, and is covered.
    while (cursor < to) {
        // The furthest end among fades that start at or before the cursor; past the cursor means covered.
        auto it = std::upper_bound(fadeReach_.begin(), fadeReach_.end(), cursor,
                                   [](std::int64_t c, const auto& f) { return c < f.first; });
        if (it == fadeReach_.begin() || std::prev(it)->second <= cursor) return false;
        cursor = std::prev(it)->second;
    }
    return true;
}

const ClipEvent* TrackEventTable::firstStartingAt(std::int64_t position) const {
    auto it = firstAt_.find(position);
    return it == firstAt_.end() ? nullptr : &events_[it->second];
}

const ClipEvent* TrackEventTable::firstSelectableClipFrom(std::int64_t position) const {
    auto it = std::lower_bound(longClips_.begin(), longClips_.end(), position,
                               [](const auto& c, std::int64_t p) { return c.first < p; });
    // The hit marks only where the suffix begins; its stored index may belong to a clip that
    // starts later but comes earlier in the list.
    return it == longClips_.end() ? nullptr : &events_[it->second];
}

bool TrackEventTable::overlaps(std::int64_t start, std::int64_t end) const {
    if (start >= end) return false;
    auto it = std::lower_bound(byStart_.begin(), byStart_.end(), end,
                               [&](std::uint32_t i, std::int64_t p) { return events_[i].start < p; });
    if (it == byStart_.begin()) return false;
    // Only events before `it` start ahead of `end`, and one of them reaches past `start` exactly
    // when their running maximum does. For [50,60), an event [0,100) counts even if [10,20)
    // follows it.
    return furthestEnd_[static_cast<std::size_t>(it - byStart_.begin()) - 1] > start;
}

std::ptrdiff_t TrackEventTable::closestTo(std::span<const std::int64_t> candidates, std::int64_t radius,
                                          const std::function<bool(const ClipEvent&)>& skip) const {
    std::ptrdiff_t best = -1;
    // One more than the radius, so that the strict comparison below still accepts an event exactly
    // `radius` away.
    auto bestDistance = saturatingAdd(radius, 1);
    for (auto c : candidates) {
        auto it = std::lower_bound(byStart_.begin(), byStart_.end(), saturatingAdd(c, -radius),
                                   [&](std::uint32_t i, std::int64_t p) { return events_[i].start < p; });
        std::ptrdiff_t here = -1;
        auto hereDistance = bestDistance;
        for (; it != byStart_.end() && events_[*it].start <= saturatingAdd(c, radius); ++it) {
            const auto& e = events_[*it];
            if (skip && skip(e)) continue;
            const auto distance = e.start > c ? e.start - c : c - e.start;
            // Within one candidate equal distances go to the earlier event in list order.
            if (distance < hereDistance || (distance == hereDistance && here >= 0 && *it < here))
                here = *it, hereDistance = distance;
        }
        // Strictly closer only, so an equal distance stays with the earlier candidate. With
        // candidates 100 and 200, an event at 105 loses to one at 203 but not to one at 205.
        if (here >= 0 && hereDistance < bestDistance) best = here, bestDistance = hereDistance;
    }
    return best;
}

} // namespace kadro
