#pragma once
// The clip placements that the edited project puts on another track than the original project did.
// Only the holding track is compared (by id); positions travel along but are never compared.
#include "KadroShared/Models/Project/ClipMovement.h"
#include "KadroShared/Models/Project/Project.h"

#include <vector>

namespace kadro {

struct MovementPlanner {
    // Edited tracks in project order, then placements in track order; track names are Pro Tools names.
    static std::vector<ClipMovement> movements(const Project& from, const Project& to);
};

} // namespace kadro
