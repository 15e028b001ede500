#pragma once
// One track of the open Pro Tools session, reduced to what the track-shaping steps need.
#include "KadroShared/Core/Coding/EnumTexts.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kadro {

struct ProToolsTrackInfo {
    enum class Kind { audio, basicFolder, routingFolder, other };
    enum class Width { mono, stereo, unknown, other };

    std::string name;
    Kind kind = Kind::audio;
    Width width = Width::unknown;
    std::string parentFolder;           // empty at the top level
    std::optional<std::uint32_t> color; // none when Pro Tools reports 0
    std::optional<std::int64_t> channels; // none when the list names no width of one to eight channels

    // Texts compare as Unicode texts: canonically equivalent texts are equal.
    bool operator==(const ProToolsTrackInfo& other) const;

    static bool isFolder(Kind kind) { return kind == Kind::basicFolder || kind == Kind::routingFolder; }
    // A colour value as Pro Tools reports it: 0 means no colour.
    static std::optional<std::uint32_t> colorFromReported(std::uint32_t value) {
        return value == 0 ? std::nullopt : std::optional<std::uint32_t>(value);
    }
};

template <> struct EnumTexts<ProToolsTrackInfo::Kind> {
    static constexpr auto table = textTable<ProToolsTrackInfo::Kind>({
        {ProToolsTrackInfo::Kind::audio, "audio"},
        {ProToolsTrackInfo::Kind::basicFolder, "basicFolder"},
        {ProToolsTrackInfo::Kind::routingFolder, "routingFolder"},
        {ProToolsTrackInfo::Kind::other, "other"},
    });
};
template <> struct EnumTexts<ProToolsTrackInfo::Width> {
    static constexpr auto table = textTable<ProToolsTrackInfo::Width>({
        {ProToolsTrackInfo::Width::mono, "mono"},
        {ProToolsTrackInfo::Width::stereo, "stereo"},
        {ProToolsTrackInfo::Width::unknown, "unknown"},
        {ProToolsTrackInfo::Width::other, "other"},
    });
};

} // namespace kadro
