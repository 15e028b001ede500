/*
 * Defines the set of commands and the text stored for each one. The enum carries identity only: a
 * request holds a case, commandName turns it into text for logs and error messages, and
 * commandWireNumber gives the number a host understands. The text table at the end serves the
 * lookups in both directions, so a case and its row must be added together.
 */
#pragma once
#include "KadroShared/Core/Coding/EnumTexts.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace norvi::protools {

// The commands the client sends. The stored text is the command's name, which every log line prints;
// `importAudio` is named "Import" and serves both audio and session-data import.
enum class PTSLCommand {
    // As the first case this is also the zero value, and a PTSLRequest starts out with it.
    registerConnection,
    getPTSLVersion,
    // The enumerator's own value follows the order of declaration and is no wire number:
    // openSession is 2 here and 1 on the wire. Cast nothing to an integer for sending; use
    // commandWireNumber.
    openSession,
    closeSession,
    createSession,
    getSessionName,
    getSessionPath,
    getSessionSampleRate,
    getSessionAudioFormat,
    getSessionBitDepth,
    getFileLocation,
    exportSessionInfoAsText,
    getClipList,
    getMemoryLocations,
    setTimelineSelection,
    getTimelineSelection,
    getTrackList,
    selectAllClipsOnTrack,
    // The one case whose text is not simply its own name with a capital first letter.
    importAudio,
    exportMix,
    createNewTracks,
    deleteTracks,
    setTrackSoloState,
    setTrackMuteState,
    renameTargetTrack,
    renameTargetClip,
    getColorPalette,
    setTrackColor,
    selectTracksByName,
    setTrackOpenState,
    togglePlayState,
    getTransportState,
    cut,
    paste,
    subscribeToEvents,
    pollEvents,
};

// The command's name ("Import" for `importAudio`).
std::string_view commandName(PTSLCommand command);
// Exact, letter-case-sensitive match against the names; anything else gives none.
std::optional<PTSLCommand> commandNamed(std::string_view name);
// The command's number on the wire.
std::int32_t commandWireNumber(PTSLCommand command);

} // namespace norvi::protools

// Must stay visible wherever kadro::enumText or kadro::enumFromText is used with PTSLCommand, so
// it sits in the same header as the enum. It stands outside norvi::protools because it specializes
// a template of kadro.
template <> struct kadro::EnumTexts<norvi::protools::PTSLCommand> {
    using C = norvi::protools::PTSLCommand;
    // Changing a text changes both what commandName returns and what commandNamed accepts. Texts
    // must stay distinct, or a name could no longer be led back to one command.
    static constexpr auto table = kadro::textTable<C>({
        {C::registerConnection, "RegisterConnection"},
        {C::getPTSLVersion, "GetPTSLVersion"},
        {C::openSession, "OpenSession"},
        {C::closeSession, "CloseSession"},
        {C::createSession, "CreateSession"},
        {C::getSessionName, "GetSessionName"},
        {C::getSessionPath, "GetSessionPath"},
        {C::getSessionSampleRate, "GetSessionSampleRate"},
        {C::getSessionAudioFormat, "GetSessionAudioFormat"},
        {C::getSessionBitDepth, "GetSessionBitDepth"},
        {C::getFileLocation, "GetFileLocation"},
        {C::exportSessionInfoAsText, "ExportSessionInfoAsText"},
        {C::getClipList, "GetClipList"},
        {C::getMemoryLocations, "GetMemoryLocations"},
        {C::setTimelineSelection, "SetTimelineSelection"},
        {C::getTimelineSelection, "GetTimelineSelection"},
        {C::getTrackList, "GetTrackList"},
        {C::selectAllClipsOnTrack, "SelectAllClipsOnTrack"},
        {C::importAudio, "Import"},
        {C::exportMix, "ExportMix"},
        {C::createNewTracks, "CreateNewTracks"},
        {C::deleteTracks, "DeleteTracks"},
        {C::setTrackSoloState, "SetTrackSoloState"},
        {C::setTrackMuteState, "SetTrackMuteState"},
        {C::renameTargetTrack, "RenameTargetTrack"},
        {C::renameTargetClip, "RenameTargetClip"},
        {C::getColorPalette, "GetColorPalette"},
        {C::setTrackColor, "SetTrackColor"},
        {C::selectTracksByName, "SelectTracksByName"},
        {C::setTrackOpenState, "SetTrackOpenState"},
        {C::togglePlayState, "TogglePlayState"},
        {C::getTransportState, "GetTransportState"},
        {C::cut, "Cut"},
        {C::paste, "Paste"},
        {C::subscribeToEvents, "SubscribeToEvents"},
        {C::pollEvents, "PollEvents"},
    });
};
