#pragma once

#include "KadroShared/Core/Coding/Uuid.h"

#include <functional>
#include <string>

namespace norvi::editor {

// An item the host application adds to every track header's context menu; it receives the lane's id.
// Its identity is its title, so one list needs distinct titles.
struct TrackMenuAction {
    TrackMenuAction(std::string title, std::function<void(const kadro::Uuid&)> action)
        : id(title), title(std::move(title)), action(std::move(action)) {}

    std::string id;
    std::string title;
    std::function<void(const kadro::Uuid&)> action;
};

} // namespace norvi::editor
