#pragma once
#include "KadroShared/Core/Coding/EnumTexts.h"

#include <cstdint>
#include <string>

namespace norvi::protools {

// One session-data import (import type "Session"): the tracks and clips of an AAF file or of another
// session brought into the open session. Each option's stored text is its scripting token.
struct PTSLSessionImport {
    enum class AudioOption {
        linkToSource,
        copyFromSource,
        consolidateFromSource,
        forceToTargetSessionFormat
    };
    enum class VideoOption { linkToSource, copyFromSource };
    enum class MatchOption { none, matchTracks, importAsNewTrack };
    enum class PlaylistOption { replaceExisting, overlayNewOnExisting, doNotImport };
    enum class TimecodeMapping { maintainAbsolute, maintainRelative, mapStartTimecode };

    std::string sessionPath;
    AudioOption audioOption = AudioOption::linkToSource;
    std::int64_t handleMilliseconds = 0;
    VideoOption videoOption = VideoOption::linkToSource;
    MatchOption matchOption = MatchOption::none;
    PlaylistOption playlistOption = PlaylistOption::replaceExisting;
    TimecodeMapping timecodeMapping = TimecodeMapping::maintainAbsolute;
    std::string mappedStartTimecode; // always sent, whatever the mapping
    bool adjustsSessionStart = false;
    bool importsClipGain = false;
    bool importsVolumeAutomation = false;
    bool importsClipsAndMedia = false;

    bool operator==(const PTSLSessionImport&) const = default;

    // The import of a template session's tracks as new tracks, media copied, playlists left out.
    static PTSLSessionImport templateAtTop(std::string path);
};

} // namespace norvi::protools

template <> struct kadro::EnumTexts<norvi::protools::PTSLSessionImport::AudioOption> {
    using E = norvi::protools::PTSLSessionImport::AudioOption;
    static constexpr auto table = kadro::textTable<E>({
        {E::linkToSource, "LinkToSourceAudio"},
        {E::copyFromSource, "CopyFromSourceAudio"},
        {E::consolidateFromSource, "ConsolidateFromSourceAudio"},
        {E::forceToTargetSessionFormat, "ForceToTargetSessionFormat"},
    });
};

template <> struct kadro::EnumTexts<norvi::protools::PTSLSessionImport::VideoOption> {
    using E = norvi::protools::PTSLSessionImport::VideoOption;
    static constexpr auto table = kadro::textTable<E>({
        {E::linkToSource, "LinkToSourceVideo"},
        {E::copyFromSource, "CopyFromSourceVideo"},
    });
};

template <> struct kadro::EnumTexts<norvi::protools::PTSLSessionImport::MatchOption> {
    using E = norvi::protools::PTSLSessionImport::MatchOption;
    static constexpr auto table = kadro::textTable<E>({
        {E::none, "MT_None"},
        {E::matchTracks, "MT_MatchTracks"},
        {E::importAsNewTrack, "MT_ImportAsNewTrack"},
    });
};

template <> struct kadro::EnumTexts<norvi::protools::PTSLSessionImport::PlaylistOption> {
    using E = norvi::protools::PTSLSessionImport::PlaylistOption;
    static constexpr auto table = kadro::textTable<E>({
        {E::replaceExisting, "ImportReplaceExistingPlaylists"},
        {E::overlayNewOnExisting, "ImportOverlayNewOnExistingPlaylists"},
        {E::doNotImport, "DoNotImport"},
    });
};

template <> struct kadro::EnumTexts<norvi::protools::PTSLSessionImport::TimecodeMapping> {
    using E = norvi::protools::PTSLSessionImport::TimecodeMapping;
    static constexpr auto table = kadro::textTable<E>({
        {E::maintainAbsolute, "MaintainAbsoluteTimeCodeValues"},
        {E::maintainRelative, "MaintainRelativeTimeCodeValues"},
        {E::mapStartTimecode, "MapStartTimeCodeTo"},
    });
};
