#pragma once
#include "KadroShared/Core/Coding/Uuid.h"

#include <string>

namespace norvi::editor {

// A named point on the editor's timeline (seconds).
struct Marker {
    kadro::Uuid id;
    double time = 0;
    std::string name;

    bool operator==(const Marker&) const = default;
};

} // namespace norvi::editor
