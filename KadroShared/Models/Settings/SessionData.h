#pragma once
// The options with which an AAF's session data is brought into the Pro Tools session.
#include "KadroShared/Core/Coding/Coding.h"

#include <cstdint>
#include <string>

namespace kadro {

struct SessionData {
    enum class MainPlaylistOption { replaceExisting, overlayNewOnExisting, doNotImport };
    enum class AudioMediaOption {
        linkToSource,
        copyFromSource,
        consolidateFromSource,
        forceToTargetSessionFormat
    };
    enum class VideoMediaOption { linkToSource, copyFromSource, importAsOfflineSatellite };
    enum class TimecodeMapping { maintainAbsolute, maintainRelative, mapStartTimecode };

    bool importsClipGain = true;
    bool importsVolumeAutomation = true;
    bool importsClipsAndMedia = true;
    MainPlaylistOption mainPlaylistOption = MainPlaylistOption::replaceExisting;
    AudioMediaOption audioMediaOption = AudioMediaOption::linkToSource;
    std::int64_t handleSizeMilliseconds = 1000;
    VideoMediaOption videoMediaOption = VideoMediaOption::linkToSource;
    TimecodeMapping timecodeMapping = TimecodeMapping::maintainAbsolute;
    // Label text the session data is mapped to with `mapStartTimecode`.
    std::string mappedStartTimecode = "01:00:00:00";
    bool adjustsSessionStartToMatchSource = false;

    bool operator==(const SessionData&) const = default;
};

template <> struct EnumTexts<SessionData::MainPlaylistOption> {
    static constexpr auto table = textTable<SessionData::MainPlaylistOption>({
        {SessionData::MainPlaylistOption::replaceExisting, "replaceExisting"},
        {SessionData::MainPlaylistOption::overlayNewOnExisting, "overlayNewOnExisting"},
        {SessionData::MainPlaylistOption::doNotImport, "doNotImport"},
    });
};
template <> struct EnumTexts<SessionData::AudioMediaOption> {
    static constexpr auto table = textTable<SessionData::AudioMediaOption>({
        {SessionData::AudioMediaOption::linkToSource, "linkToSource"},
        {SessionData::AudioMediaOption::copyFromSource, "copyFromSource"},
        {SessionData::AudioMediaOption::consolidateFromSource, "consolidateFromSource"},
        {SessionData::AudioMediaOption::forceToTargetSessionFormat, "forceToTargetSessionFormat"},
    });
};
template <> struct EnumTexts<SessionData::VideoMediaOption> {
    static constexpr auto table = textTable<SessionData::VideoMediaOption>({
        {SessionData::VideoMediaOption::linkToSource, "linkToSource"},
        {SessionData::VideoMediaOption::copyFromSource, "copyFromSource"},
        {SessionData::VideoMediaOption::importAsOfflineSatellite, "importAsOfflineSatellite"},
    });
};
template <> struct EnumTexts<SessionData::TimecodeMapping> {
    static constexpr auto table = textTable<SessionData::TimecodeMapping>({
        {SessionData::TimecodeMapping::maintainAbsolute, "maintainAbsolute"},
        {SessionData::TimecodeMapping::maintainRelative, "maintainRelative"},
        {SessionData::TimecodeMapping::mapStartTimecode, "mapStartTimecode"},
    });
};

template <class Fields> void fields(Fields& f, FieldsOf<Fields, SessionData>& r);

} // namespace kadro
