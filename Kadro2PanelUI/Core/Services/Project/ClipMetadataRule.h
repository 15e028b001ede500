#pragma once
// Which production slate fields (SCENE, TAKE) a dialogue clip lacks.
#include "KadroShared/Models/Classification/ClipCategory.h"
#include "KadroShared/Models/Project/Clip.h"
#include "KadroShared/Models/Project/EntityID.h"
#include "KadroShared/Models/Project/Project.h"

#include <string>
#include <unordered_set>
#include <vector>

namespace kadro {

class ClipMetadataRule {
public:
    // For a speech clip the missing fields in the order "scene", "take"; for other categories none.
    // Keys match exactly; a blank value counts as missing.
    static std::vector<std::string> missingFields(const Clip& of, ClipCategory in);
    // The clips placed on the project's speech tracks that lack SCENE or TAKE.
    static std::unordered_set<EntityID<Clip>> incompleteClipIDs(const Project& in);
};

} // namespace kadro
