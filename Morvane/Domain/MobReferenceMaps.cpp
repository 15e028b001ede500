/*
 * Works out which file mobs each mob leads to. build first records the IDs each mob's segments
 * cite, then seeds a set for each file mob, and last grows those sets backwards along the
 * citations until nothing changes.
 */
#include "Morvane/Domain/MobReferenceMaps.h"

#include "Morvane/Domain/AAFClipParser.h"
#include "Morvane/ObjectModel/AAFPropertyIDs.h"
#include <algorithm>
#include <map>

namespace morvane {

namespace {

constexpr int maxReferenceDepth = 64;

std::optional<std::string> mobIDText(const AAFObject& mob) {
    const auto id = mob.properties().view(pid::mobMobID);
    if (!id || id->empty()) return std::nullopt;
    return AAFClipParser::mobIDString(*id);
}

} // namespace

void MobReferenceMaps::collectSegmentRefs(const AAFObject& segment, std::set<std::string>& into, int depth) {
    if (depth >= maxReferenceDepth) return;
    // An all-zero SourceID cites nothing. Counting it would leave a file mob's references
    // non-empty, and build would not seed it.
    if (const auto id = segment.properties().view(pid::sourceReferenceSourceID))
        if (std::any_of(id->begin(), id->end(), [](std::uint8_t b) { return b != 0; }))
            into.insert(AAFClipParser::mobIDString(*id));
    for (const auto& component : segment.refChildren(pid::sequenceComponents)) collectSegmentRefs(component, into, depth + 1);
    // Operation group inputs are entered as well, so clips beneath an effect count as references.
    for (const auto& input : segment.refChildren(pid::operationGroupInputSegments)) collectSegmentRefs(input, into, depth + 1);
}

MobReferenceMaps MobReferenceMaps::build(const std::vector<AAFObject>& mobs) {
    // Ordered, so that which file mob a mob with several records is the same on every run.
    std::map<std::string, std::set<std::string>> references;
    for (const auto& mob : mobs) {
        const auto id = mobIDText(mob);
        if (!id) continue;
        std::set<std::string> referenced;
        for (const auto& slot : mob.refChildren(pid::mobSlots))
            if (const auto segment = slot.strongRefChild(pid::mobSlotSegment)) collectSegmentRefs(*segment, referenced, 0);
        references.insert_or_assign(*id, std::move(referenced));
    }

    MobReferenceMaps maps;
    for (const auto& mob : mobs) {
        const auto id = mobIDText(mob);
        if (!id || !mob.strongRefChild(pid::sourceMobEssenceDescription)) continue;
        const auto refs = references.find(*id);
        if (refs == references.end() || refs->second.empty()) maps.mobsByFileMob[*id] = {*id};
    }

    // Each pass extends every file mob's set by one reference step; stop at the fixed point.
    for (bool changed = true; changed;) {
        // Say C cites M and M cites file mob F. Pass one visits C before M is in F's set, then
        // adds M; pass two adds C; pass three adds nothing and ends the loop. Cycles end too,
        // since a pass repeats only after some set has grown.
        changed = false;
        for (const auto& [mob, referenced] : references) {
            for (const auto& target : referenced) {
                std::vector<std::string> reached;
                for (const auto& [source, members] : maps.mobsByFileMob)
                    if (members.contains(target) && !members.contains(mob)) reached.push_back(source);
                for (const auto& source : reached) {
                    maps.mobsByFileMob[source].insert(mob);
                    // A mob that reaches several file mobs keeps the last one assigned here, but
                    // is in the set of each.
                    maps.fileMobByMob[mob] = source;
                }
                changed = changed || !reached.empty();
            }
        }
    }
    return maps;
}

} // namespace morvane
