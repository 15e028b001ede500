#pragma once
// The Pro Tools clip id of each validated movement, through the session clip name validation matched.
#include "KadroApp/Pipeline/Movements/MovementBatches.h"
#include "KadroShared/Models/Project/Clip.h"
#include "KadroShared/Models/Project/EntityID.h"

#include "NorviProToolsKit/Models/PTSLClipListEntry.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace kadro {

struct SpotMapping {
    // A name the clip list holds once (ignoring rows without an id) gives its id; a name it holds more
    // than once gives the id of the one row that lies exactly on the clip's range, when only one does.
    static std::unordered_map<EntityID<Clip>, std::string>
    clipIDs(const std::vector<MovementBatches::ValidatedMovement>& movements,
            const std::unordered_map<EntityID<Clip>, std::string>& matchedNames,
            const std::vector<norvi::protools::PTSLClipListEntry>& clipList);
};

} // namespace kadro
