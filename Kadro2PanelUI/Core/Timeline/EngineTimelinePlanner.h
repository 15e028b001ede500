#pragma once
// Plans the displayed project into engine lanes: visible tracks folded into display rows, clips turned
// from samples into seconds, and clips without playable audio given a silent placeholder address that
// the engine audio loader answers. Checks on every plan whether each audio clip's file exists.
#include "Kadro2PanelUI/Core/Timeline/EngineTimelinePlan.h"

#include "KadroShared/Models/Project/Project.h"
#include "KadroShared/Models/Settings/CategorySettings.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kadro {

struct EngineTimelinePlanner {
    EngineTimelinePlanner() = delete;

    static constexpr const char* silenceScheme = "kadro-silence";

    static EngineTimelinePlan plan(const Project& project, const CategorySettings& categories,
                                   bool showsVideoTracks);
    // One entry per placed clip of every member track, members in order.
    static std::vector<std::optional<std::string>> clipTags(const std::vector<EntityID<Track>>& of,
                                                            const Project& in);
    static norvi::editor::TrackCategory trackCategory(const Track& of,
                                                      const std::vector<std::optional<std::string>>& clipTags,
                                                      const CategorySettings& categories);

    // "kadro-silence://<seconds, %.6f>/<clip id>": silence of that length, one address per clip.
    static std::filesystem::path silenceAddress(double seconds, const Uuid& clip);
};

} // namespace kadro
