#pragma once
// Groups validated clip movements into runs: stretches of one source track bound for one target track
// whose clips overlap, touch or are separated only by fades, so that one selection, cut and paste moves
// them all. Each run is widened over the fades at its edges so that fades travel with their clips.
// Neighbouring runs can be joined over stretches that hold nothing on either track.
#include "KadroApp/Pipeline/Movements/ClipEvent.h"
#include "KadroShared/Models/Project/ClipMovement.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace kadro {

struct MovementBatches {
    // A movement with the range its clip covers on the source track in the session.
    struct ValidatedMovement {
        ClipMovement movement;
        std::int64_t start = 0;
        std::int64_t end = 0;
        bool operator==(const ValidatedMovement&) const = default;
    };
    struct Run {
        std::string source;
        std::string target;
        std::int64_t start = 0; // widened over edge fades
        std::int64_t end = 0;
        std::vector<ValidatedMovement> moves; // by start
        bool operator==(const Run&) const = default;
    };
    // A track's events by name; an unknown name gives the empty list.
    using EventsOf = std::function<const std::vector<ClipEvent>&(const std::string& track)>;

    // Runs sorted by source, then target (both by UTF-16 code units), then start.
    static std::vector<Run> runs(const std::vector<ValidatedMovement>& movements, const EventsOf& events);
    // `runs` (as runs() gives them) with the neighbouring runs of one source and target joined where
    // their ranges allow one cut and paste: the source holds nothing between them, the target nothing
    // over the joined stretch, and no other of `all` the movements cuts or pastes there on either track.
    static std::vector<Run> joinedOverFreeGaps(std::vector<Run> runs, const EventsOf& events,
                                               const std::vector<ValidatedMovement>& all);
    static std::pair<std::int64_t, std::int64_t> extendingOverEdgeFades(const std::vector<ClipEvent>& events,
                                                                        std::int64_t start, std::int64_t end);
    static bool gapIsCoveredByFades(const std::vector<ClipEvent>& events, std::int64_t from, std::int64_t to);
};

} // namespace kadro
