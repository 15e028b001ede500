/*
 * Groups the clip list by name, looks up each movement's matched session name there and returns
 * the id of the entry it settles on. Movements without a matched name or a clear entry are left
 * out of the result.
 */
#include "KadroApp/Pipeline/Movements/SpotMapping.h"

#include <optional>

namespace kadro {

namespace {

using Entry = norvi::protools::PTSLClipListEntry;

// The one entry that lies exactly where the movement's clip lies; none when no entry or several do.
const Entry* entryAt(const std::vector<const Entry*>& named, const MovementBatches::ValidatedMovement& v) {
    const Entry* found = nullptr;
    for (const auto* entry : named) {
        // An entry that reports no end is judged by its start alone.
        if (entry->startSample != v.start || (entry->endSample && *entry->endSample != v.end)) continue;
        // A second fit makes the choice ambiguous, and no id is better than the wrong clip's.
        if (found) return nullptr;
        found = entry;
    }
    return found;
}

} // namespace

std::unordered_map<EntityID<Clip>, std::string>
SpotMapping::clipIDs(const std::vector<MovementBatches::ValidatedMovement>& movements,
                     const std::unordered_map<EntityID<Clip>, std::string>& matchedNames,
                     const std::vector<Entry>& clipList) {
    std::unordered_map<std::string, std::vector<const Entry*>> byName;
    // The groups point into `clipList`, which must stay unchanged while they are in use.
    for (const auto& entry : clipList)
        if (!entry.clipID.empty()) byName[entry.name].push_back(&entry);
    std::unordered_map<EntityID<Clip>, std::string> out;
    for (const auto& v : movements) {
        auto name = matchedNames.find(v.movement.clipID);
        if (name == matchedNames.end()) continue;
        auto named = byName.find(name->second);
        if (named == byName.end()) continue;
        const auto& entries = named->second;
        // A name held once is accepted without comparing positions.
        const Entry* entry = entries.size() == 1 ? entries.front() : entryAt(entries, v);
        if (entry) out[v.movement.clipID] = entry->clipID;
    }
    return out;
}

} // namespace kadro
