#pragma once
// One track of the project: its identity, names, category and the clips placed on it.
#include "KadroShared/Core/Coding/Coding.h"
#include "KadroShared/Models/Classification/ClipCategory.h"
#include "KadroShared/Models/Project/EntityID.h"
#include "KadroShared/Models/Project/MediaType.h"
#include "KadroShared/Models/Project/PlacedClip.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kadro {

struct Track {
    // Which channel of a stereo signal the track carries.
    enum class Channel { left, right, stereo };

    EntityID<Track> id;
    std::string name;
    std::string proToolsName;
    ClipCategory category = ClipCategory::unknown;
    MediaType mediaType = MediaType::audio;
    std::int64_t channelCount = 1;
    std::optional<Channel> channel;
    std::optional<std::string> stereoPairID; // shared by the two tracks of a left/right pair
    std::optional<std::string> sourceAAFName;
    bool isAutoCreated = false;
    std::optional<std::int64_t> sourceTrackIndex;
    std::vector<PlacedClip> clips;

    bool operator==(const Track&) const = default;
};

template <> struct EnumTexts<Track::Channel> {
    static constexpr auto table = textTable<Track::Channel>(
        {{Track::Channel::left, "left"}, {Track::Channel::right, "right"}, {Track::Channel::stereo, "stereo"}});
};

template <class Fields> void fields(Fields& f, FieldsOf<Fields, Track>& r);

} // namespace kadro

template <> struct std::hash<kadro::Track> {
    std::size_t operator()(const kadro::Track& t) const noexcept;
};
