#pragma once
// Checks planned clip movements against the live session's clip events: are both tracks there, which
// event on the source track is the clip, and what range must be cut there. Refused movements keep a
// short reason and stay where they are.
#include "KadroApp/Pipeline/Movements/MovementBatches.h"
#include "KadroApp/Pipeline/Movements/SessionClipIndex.h"
#include "KadroShared/Models/Project/ClipMovement.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace kadro {

struct MovementValidation {
    struct Result {
        std::vector<MovementBatches::ValidatedMovement> valid; // input order
        // The session's spelling of the event an accepted clip matched; the later movement of an id wins.
        std::unordered_map<EntityID<Clip>, std::string> matchedNames;
        std::vector<std::pair<ClipMovement, std::string>> skipped; // with the reason, input order
    };
    using ExpectedPosition = std::function<std::int64_t(const ClipMovement&)>;

    // Events found by a name claim a candidate at most this far from where the movement expects them.
    static constexpr std::int64_t searchRadius = 4800;

    // The most common difference between where the session has a clip and where the project puts it;
    // the first difference seen wins a tie. None when no clip is found.
    static std::optional<std::int64_t> votedOffset(const std::vector<ClipMovement>& movements,
                                                   const SessionClipIndex& index);
    // `expectedPosition`, when given, replaces startSample + offset.
    static Result validate(const std::vector<ClipMovement>& movements, const SessionClipIndex& index,
                           const std::unordered_set<std::string>& existingTracks, std::int64_t offset,
                           const std::unordered_map<EntityID<Clip>, std::int64_t>& durations,
                           const ExpectedPosition& expectedPosition = {});
};

} // namespace kadro
