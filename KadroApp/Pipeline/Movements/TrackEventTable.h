#pragma once
// Position lookups over one track's event list (fades included), built once so that validating and
// batching thousands of movements stays near-linear. Holds a reference: the list must outlive it.
#include "KadroApp/Pipeline/Movements/ClipEvent.h"

#include <cstdint>
#include <functional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kadro {

class TrackEventTable {
public:
    explicit TrackEventTable(const std::vector<ClipEvent>& events);

    // The bounds moved outward over fades that touch them, fade after fade, stopping at a fade whose far
    // side meets a real clip. Fades are taken in list order, walk after walk, as long as a bound moves.
    std::pair<std::int64_t, std::int64_t> widenedOverEdgeFades(std::int64_t start, std::int64_t end) const;
    // Whether fades cover [from, to) without a hole; an empty or inverted gap is covered.
    bool gapCoveredByFades(std::int64_t from, std::int64_t to) const;
    // The first event in list order that starts at `position`.
    const ClipEvent* firstStartingAt(std::int64_t position) const;
    // Ranges of this many samples or fewer are too short to select on their own.
    static constexpr std::int64_t shortRangeLength = 1920;
    // The first real clip in list order that starts at or after `position` and is not short.
    const ClipEvent* firstSelectableClipFrom(std::int64_t position) const;
    // Whether some event shares at least one sample with [start, end).
    bool overlaps(std::int64_t start, std::int64_t end) const;
    // The event starting closest to one of the candidates, at most `radius` samples away, passing over
    // events `skip` refuses; ties go to the earlier candidate, then the earlier event. Index or -1.
    std::ptrdiff_t closestTo(std::span<const std::int64_t> candidates, std::int64_t radius,
                             const std::function<bool(const ClipEvent&)>& skip) const;

    const std::vector<ClipEvent>& events() const { return events_; }

private:
    using Indexes = std::vector<std::uint32_t>; // ascending list positions
    static std::ptrdiff_t firstFrom(const std::unordered_map<std::int64_t, Indexes>& map, std::int64_t key,
                                    std::size_t from);

    const std::vector<ClipEvent>& events_;
    std::unordered_map<std::int64_t, Indexes> fadesEndingAt_;      // fades that may move a start
    std::unordered_map<std::int64_t, Indexes> fadesStartingAt_;    // fades that may move an end
    std::vector<std::pair<std::int64_t, std::int64_t>> fadeReach_; // (start, furthest end so far), by start
    std::vector<std::uint32_t> byStart_;                           // all events sorted by start
    std::vector<std::int64_t> furthestEnd_;                        // running maximum end along byStart_
    std::unordered_map<std::int64_t, std::uint32_t> firstAt_;
    std::vector<std::pair<std::int64_t, std::uint32_t>> longClips_; // (start, smallest index from here on)
};

} // namespace kadro
