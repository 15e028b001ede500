#pragma once
// What the clip inspector shows for one clip of the project on screen: the clip and its track, the
// category label and colour, the channel layout, the placement in seconds, seven metadata rows and the
// slate fields a dialogue clip lacks. Rebuilt on every evaluation by linear scans; a plain value.
#include "KadroShared/Models/Project/Project.h"
#include "KadroShared/Models/Settings/CategorySettings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kadro {

struct ClipPanelContent {
    struct Row {
        std::string label;
        std::optional<std::string> value;
        bool isMissing = false;
        bool operator==(const Row&) const = default;
    };

    EntityID<Clip> clipID;
    std::string clipName;
    EntityID<Track> trackID;
    std::string trackName;
    std::uint32_t categoryColor = 0;
    std::string categoryLabel;
    std::string channels;
    std::vector<std::string> missingFields;
    std::vector<Row> metadataRows;
    double startSeconds = 0;
    double endSeconds = 0;

    bool operator==(const ClipPanelContent&) const = default;

    // None when the clip is not in the project or no track holds it. `aafName` is the last fallback but
    // one of the "ORIGINAL AAF" row; `isInCollapsedPair` says the track shares its lane with its partner.
    // `laneName`, the name the timeline's lane shows (the one the session gives the track, a merged
    // pair's without its side), names the track when given.
    static std::optional<ClipPanelContent> make(const EntityID<Clip>& clipID, const Project& project,
                                                const CategorySettings& settings,
                                                const std::optional<std::string>& aafName, bool isInCollapsedPair,
                                                const std::optional<std::string>& laneName = std::nullopt);
    // "Mono", "Stereo" or the count and " ch".
    static std::string channelText(const Track& of, bool collapsed);
    // The banner text while a required field is missing.
    std::optional<std::string> warning() const;

private:
    static std::string categoryLabelOf(const Clip& clip, ClipCategory category, const CategorySettings& settings);
};

} // namespace kadro
