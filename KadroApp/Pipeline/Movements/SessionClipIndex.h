#pragma once
// Where each clip sits in the live session: every track's event rows from the session-info text, with a
// name lookup that tolerates the forms Pro Tools gives imported names (ClipNames). Immutable once built.
#include "KadroApp/Pipeline/Movements/ClipEvent.h"
#include "NorviProToolsKit/SessionText/ProToolsSessionText.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kadro {

class SessionClipIndex {
public:
    using ClipEvent = kadro::ClipEvent;
    using Events = std::vector<ClipEvent>;

    SessionClipIndex() = default;
    // `clipNamesFrom` fills the clip-name map when given, else `report` does.
    explicit SessionClipIndex(const norvi::protools::ProToolsSessionText& report,
                              const norvi::protools::ProToolsSessionText* clipNamesFrom = nullptr);

    // The one event a clip name finds on a track (exact name first, then its variants), or none.
    std::optional<ClipEvent> event(std::string_view named, std::string_view onTrack) const;
    // Every event of the track whose name forms meet the clip name's forms, in row order.
    Events instances(std::string_view of, std::string_view onTrack) const;
    // The track's events in row order, fades and every channel included; empty for an unknown track.
    const Events& events(std::string_view onTrack) const;
    bool holdsTrack(std::string_view name) const;
    // Clip name or its base name -> the clip name as the name source spells it.
    const std::unordered_map<std::string, std::string>& clipNameMap() const { return clipNameMap_; }

private:
    struct Track {
        Events events;
        std::unordered_map<std::string, std::size_t> positions;             // name or variant -> event
        std::unordered_map<std::string, std::vector<std::uint32_t>> byForm; // any of an event's four forms
    };
    const Track* track(std::string_view name) const;
    static std::shared_ptr<const Track> makeTrack(const norvi::protools::ProToolsSessionText::Track& source);
    std::string mappedName(std::string_view name) const;

    std::unordered_map<std::string, std::string> clipNameMap_;
    std::unordered_map<std::string, std::shared_ptr<const Track>> tracks_; // an alias shares its track
};

} // namespace kadro
