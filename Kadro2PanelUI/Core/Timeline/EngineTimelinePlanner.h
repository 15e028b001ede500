#pragma once
// Plans the displayed project into engine lanes: visible tracks folded into display rows under the names
// the session will give them, clips turned from samples into seconds, and clips without playable audio
// given a silent placeholder address that the engine audio loader answers. Checks on every plan whether
// each audio clip's file exists.
#include "Kadro2PanelUI/Core/Timeline/EngineTimelinePlan.h"

#include "KadroShared/Models/Project/Project.h"
#include "KadroShared/Models/Settings/CategorySettings.h"
#include "KadroShared/Models/Settings/ImportSettings.h"

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kadro {

struct EngineTimelinePlanner {
    EngineTimelinePlanner() = delete;

    static constexpr const char* silenceScheme = "kadro-silence";

    // Lanes take the colour their track lands with under `colorStyle`; a track that lands uncoloured is grey.
    static EngineTimelinePlan
    plan(const Project& project, const CategorySettings& categories, bool showsVideoTracks,
         ImportSettings::NamingStyle namingStyle,
         ImportSettings::ColorStyle colorStyle = ImportSettings::ColorStyle::colorPalette);
    // Each track's name as the session will bear it, in track order: audio tracks' names in the naming
    // style, numbered apart where the style makes two alike; video tracks' and `kept` names (a template
    // track's) as they are.
    static std::vector<std::string> shownNames(const Project& of, ImportSettings::NamingStyle namingStyle,
                                               const std::set<std::string>& kept = {});
    // One entry per placed clip of every member track, members in order.
    static std::vector<std::optional<std::string>> clipTags(const std::vector<EntityID<Track>>& of,
                                                            const Project& in);
    static norvi::editor::TrackCategory trackCategory(const Track& of,
                                                      const std::vector<std::optional<std::string>>& clipTags,
                                                      const CategorySettings& categories,
                                                      ImportSettings::ColorStyle colorStyle);

    // "kadro-silence://<seconds, %.6f>/<clip id>": silence of that length, one address per clip.
    static std::filesystem::path silenceAddress(double seconds, const Uuid& clip);
};

} // namespace kadro
