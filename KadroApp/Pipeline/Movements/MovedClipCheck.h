#pragma once
// Which moved clips a fresh session-info text does not show on their target track.
#include "KadroApp/Pipeline/Movements/MovementBatches.h"
#include "NorviProToolsKit/SessionText/ProToolsSessionText.h"

#include <cstdint>
#include <vector>

namespace kadro {

struct MovedClipCheck {
    // A row counts as the clip when its name holds the clip's name (less ".wav") or when it starts
    // fewer than this many samples from the clip's start.
    static constexpr std::int64_t positionTolerance = 4800;

    // The movements not found, in input order. The target track is matched without regard to case, by
    // its name or its track alias; a clip without a name is looked for by position only.
    static std::vector<MovementBatches::ValidatedMovement>
    missing(const std::vector<MovementBatches::ValidatedMovement>& moves,
            const norvi::protools::ProToolsSessionText& text);
};

} // namespace kadro
