#pragma once
// One change the user made to the editor engine's lanes, as the edit diff reports it.
#include "KadroShared/Core/Coding/Uuid.h"

#include <string>
#include <vector>

namespace kadro {

struct EngineEdit {
    enum class Kind {
        clipMoved,          // clipID, fromLane, toLane
        clipTimingChanged,  // clipID
        clipRemoved,        // clipID
        laneRemoved,        // lane
        laneOrderChanged,   // order: the lanes present before and after, in their new order
        laneRenamed,        // lane, name
        laneCategoryChanged // lane
    };

    Kind kind = Kind::clipMoved;
    Uuid clipID;
    Uuid fromLane;
    Uuid toLane;
    Uuid lane;
    std::vector<Uuid> order;
    std::string name;

    static EngineEdit clipMoved(Uuid clip, Uuid from, Uuid to) { return {Kind::clipMoved, clip, from, to, {}, {}, {}}; }
    static EngineEdit clipTimingChanged(Uuid clip) { return {Kind::clipTimingChanged, clip, {}, {}, {}, {}, {}}; }
    static EngineEdit clipRemoved(Uuid clip) { return {Kind::clipRemoved, clip, {}, {}, {}, {}, {}}; }
    static EngineEdit laneRemoved(Uuid lane) { return {Kind::laneRemoved, {}, {}, {}, lane, {}, {}}; }
    static EngineEdit laneOrderChanged(std::vector<Uuid> order) {
        return {Kind::laneOrderChanged, {}, {}, {}, {}, std::move(order), {}};
    }
    static EngineEdit laneRenamed(Uuid lane, std::string name) {
        return {Kind::laneRenamed, {}, {}, {}, lane, {}, std::move(name)};
    }
    static EngineEdit laneCategoryChanged(Uuid lane) { return {Kind::laneCategoryChanged, {}, {}, {}, lane, {}, {}}; }

    bool operator==(const EngineEdit&) const = default;
};

} // namespace kadro
