#pragma once
#include "KadroShared/Core/Coding/Uuid.h"
#include "NorviEditorEngine/Models/Track/TrackCategory.h"
#include "NorviEditorEngine/Models/Track/TrackClip.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace norvi::editor {

// One lane of the editor.
struct Track {
    kadro::Uuid id;
    std::string name;
    std::string sourceName; // the name the lane was created with; survives renames
    std::int64_t index = 0;
    std::vector<TrackClip> clips; // ascending start time
    TrackCategory category;

    Track() = default;
    // Without a source name the lane's name is used.
    Track(kadro::Uuid id, std::string name, std::vector<TrackClip> clips, std::int64_t index, TrackCategory category,
          std::optional<std::string> sourceName = std::nullopt);

    bool operator==(const Track&) const = default;
};

} // namespace norvi::editor

template <> struct std::hash<norvi::editor::Track> {
    std::size_t operator()(const norvi::editor::Track& track) const noexcept;
};
