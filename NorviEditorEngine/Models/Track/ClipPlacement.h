#pragma once
#include "KadroShared/Core/Coding/Uuid.h"

#include <filesystem>
#include <optional>
#include <string>

namespace norvi::editor {

// One clip to load onto a lane. Without a duration the clip runs to the end of its file; without a
// name it takes the file's name without its last extension.
struct ClipPlacement {
    kadro::Uuid id;
    std::filesystem::path fileURL;
    double startTime = 0;
    double sourceStart = 0;
    std::optional<double> duration;
    std::optional<std::string> name;
};

} // namespace norvi::editor
