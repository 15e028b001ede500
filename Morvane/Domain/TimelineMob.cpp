/*
 * Narrows the mobs to composition mobs by class ID, settles on one by slot count, and returns a
 * copy, so the result does not depend on the vector passed in.
 */
#include "Morvane/Domain/TimelineMob.h"

#include "Morvane/ObjectModel/AAFPropertyIDs.h"
#include "Morvane/ObjectModel/AAFWellKnownIDs.h"

namespace morvane {

std::optional<AAFObject> TimelineMob::find(const std::vector<AAFObject>& mobs) {
    std::vector<const AAFObject*> candidates;
    for (const auto& mob : mobs)
        if (mob.classID() == AAFWellKnownIDs::compositionMob) candidates.push_back(&mob);
    if (candidates.empty()) return std::nullopt;
    if (candidates.size() == 1) return *candidates.front();
    const AAFObject* choice = nullptr;
    std::size_t choiceSlots = 0;
    for (const auto* mob : candidates) {
        const auto slots = mob->refChildren(pid::mobSlots).size();
        // With counts 3, 5, 5 the choice ends on the third.
        if (!choice || slots >= choiceSlots) choice = mob, choiceSlots = slots;
    }
    return *choice;
}

} // namespace morvane
