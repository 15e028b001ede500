#include "KadroApp/Pipeline/Movements/SpotMapping.h"

#include <optional>

namespace kadro {

std::unordered_map<EntityID<Clip>, std::string>
SpotMapping::clipIDs(const std::vector<MovementBatches::ValidatedMovement>& movements,
                     const std::unordered_map<EntityID<Clip>, std::string>& matchedNames,
                     const std::vector<norvi::protools::PTSLClipListEntry>& clipList) {
    std::unordered_map<std::string, std::optional<std::string>> idOf; // none: the name is ambiguous
    for (const auto& entry : clipList) {
        if (entry.clipID.empty()) continue;
        auto [it, added] = idOf.try_emplace(entry.name, entry.clipID);
        if (!added) it->second.reset();
    }
    std::unordered_map<EntityID<Clip>, std::string> out;
    for (const auto& v : movements) {
        auto name = matchedNames.find(v.movement.clipID);
        if (name == matchedNames.end()) continue;
        auto id = idOf.find(name->second);
        if (id != idOf.end() && id->second) out[v.movement.clipID] = *id->second;
    }
    return out;
}

} // namespace kadro
