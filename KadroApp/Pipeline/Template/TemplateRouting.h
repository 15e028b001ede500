#pragma once
// Which tracks standing in the session go onto which template track, and with how many channels: by the
// user's explicit routing of the project track behind a session track, else by the category settings.
// Pure functions of values; nothing here talks to Pro Tools.
#include "KadroShared/Models/Project/Project.h"
#include "KadroShared/Models/Settings/CategorySettings.h"
#include "KadroShared/Models/Settings/ImportSettings.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace kadro {

struct TemplateRouting {
    struct Route {
        std::string track;         // the name the track bears in the session now
        std::string templateTrack; // never empty
        std::int64_t channelCount = 1;
        bool operator==(const Route&) const = default;
    };
    struct Plan {
        std::vector<Route> routes; // session order, one per session name at most
        // Channel halves of mono pairs that were merged into stereo tracks.
        std::vector<std::string> leftovers;
        bool operator==(const Plan&) const = default;
    };
    using Routings = std::unordered_map<EntityID<Track>, std::string>;
    using LiveName = std::function<std::string(const Track&)>;

    // Every template track name of the settings and every non-empty explicit routing.
    static std::set<std::string> requiredTemplateTracks(const CategorySettings& settings,
                                                        const Routings& routings);

    // `mergedStereo`: base name of a merged mono pair -> the stereo track that replaced it.
    static Plan plan(const std::vector<std::string>& sessionTracks, const Project& project,
                     const CategorySettings& settings, ImportSettings::NamingStyle namingStyle,
                     const Routings& routings, const std::vector<std::string>& preexisting,
                     const std::map<std::string, std::string>& mergedStereo, const LiveName& liveName);

    // The first candidate the fallback stages identify with the session name.
    static std::optional<Track> fallbackTrack(const std::string& sessionName,
                                              const std::vector<Track>& candidates,
                                              const std::unordered_set<std::string>& sessionNames,
                                              ImportSettings::NamingStyle namingStyle,
                                              const std::map<std::string, std::string>& mergedStereo);
};

} // namespace kadro
