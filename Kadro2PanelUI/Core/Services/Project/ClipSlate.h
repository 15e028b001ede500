#pragma once
// The production slate (SCENE and TAKE metadata) of a shared clip, as the panel edits it.
#include "KadroShared/Models/Project/Clip.h"

#include <optional>
#include <string>

namespace kadro {

// A copy of `clip` with "SCENE" and "TAKE" set to the trimmed values; a missing or blank value removes
// its key. Every other field stays.
Clip withSlate(const Clip& clip, const std::optional<std::string>& scene,
               const std::optional<std::string>& take);

} // namespace kadro
