#pragma once
#include "NorviEditorEngine/Models/Track/ClipPlacement.h"
#include "NorviEditorEngine/Models/Track/TrackCategory.h"

#include <string>
#include <vector>

namespace norvi::editor {

// One lane to load: its requested name, category and clips (in any order).
struct TrackPlacement {
    std::string name;
    TrackCategory category;
    std::vector<ClipPlacement> clips;
};

} // namespace norvi::editor
