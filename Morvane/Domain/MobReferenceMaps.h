#pragma once
#include "Morvane/ObjectModel/AAFObject.h"
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace morvane {

// Relates every mob to the file mobs at the bottom of its reference chain. A file mob is a mob
// with an essence descriptor that references no other mob. Mobs are named by their mob ID text.
struct MobReferenceMaps {
    // Mob to one file mob it reaches (file mobs themselves have no entry).
    std::unordered_map<std::string, std::string> fileMobByMob;
    // File mob to every mob that reaches it, itself included.
    std::unordered_map<std::string, std::set<std::string>> mobsByFileMob;

    bool operator==(const MobReferenceMaps&) const = default;

    // Builds the maps from the file's mobs in storage order. Never throws.
    static MobReferenceMaps build(const std::vector<AAFObject>& mobs);

private:
    static void collectSegmentRefs(const AAFObject& segment, std::set<std::string>& into, int depth);
};

} // namespace morvane
