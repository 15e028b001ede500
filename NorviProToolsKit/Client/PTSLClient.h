/*
 * Declares an abstract interface with no state of its own, so callers depend on neither the
 * transport nor the message format. Apart from the event stream, operations return an asio
 * awaitable: the result or the failure arrives at the co_await, not at the call. Arguments are
 * mostly taken by value, so a suspended operation can own them after the caller's copies are gone.
 * Tracks and clips are addressed by name, and several edits depend on a selection made by an
 * earlier call, so the order of awaits matters.
 */
#pragma once
#include "NorviProToolsKit/Messaging/Export/BodyExportMix.h"
#include "NorviProToolsKit/Messaging/Import/Enums/PTSLAudioMediaOptions.h"
#include "NorviProToolsKit/Messaging/Import/Enums/PTSLAudioOperation.h"
#include "NorviProToolsKit/Messaging/Import/Enums/PTSLMainPlaylistOptions.h"
#include "NorviProToolsKit/Messaging/Import/Enums/PTSLMatchTrackOptions.h"
#include "NorviProToolsKit/Messaging/Import/Enums/PTSLMediaDestination.h"
#include "NorviProToolsKit/Messaging/Import/Enums/PTSLMediaLocation.h"
#include "NorviProToolsKit/Messaging/Session/TimelineLocation.h"
#include "NorviProToolsKit/Messaging/Import/TrackDataToImport.h"
#include "NorviProToolsKit/Messaging/Session/Enums/PTSLBitDepth.h"
#include "NorviProToolsKit/Messaging/Session/Enums/PTSLSampleRate.h"
#include "NorviProToolsKit/Messaging/Session/Enums/PTSLTimelineLocationType.h"
#include "NorviProToolsKit/Messaging/Track/Enums/PTSLNewTrackType.h"
#include "NorviProToolsKit/Messaging/Track/Enums/PTSLSelectionMode.h"
#include "NorviProToolsKit/Messaging/Track/Enums/PTSLTrackFormat.h"
#include "NorviProToolsKit/Messaging/Track/Enums/PTSLTrackInsertionPoint.h"
#include "NorviProToolsKit/Messaging/Track/Enums/PTSLTrackTimebase.h"
#include "NorviProToolsKit/Models/PTSLClip.h"
#include "NorviProToolsKit/Models/PTSLMemoryLocation.h"
#include "NorviProToolsKit/Models/PTSLSessionTemplate.h"
#include "NorviProToolsKit/Models/PTSLTransportState.h"
#include "NorviProToolsKit/Models/ProToolsSessionEvent.h"
#include "NorviProToolsKit/Models/SessionInfo.h"
#include "NorviProToolsKit/Models/TimelineSelection.h"
#include "NorviProToolsKit/Models/Track.h"
#include "NorviProToolsKit/Models/TrackIsolationState.h"

#include "KadroShared/Core/Async/AsyncQueue.h"

#include <asio/awaitable.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace norvi::protools {

// The typed operations on Pro Tools through its scripting service. Every user holds this interface;
// each operation fails with PTSLError (and a reply reader's error where the operation says so).
class PTSLClient {
public:
    // Virtual so that a holder can destroy an implementation through a pointer to this interface.
    virtual ~PTSLClient() = default;

    // Awaited before the other operations, since it makes the registration they reuse. An
    // implementation written as a coroutine does nothing until its awaitable is awaited, so
    // dropping the result unawaited registers nothing.
    virtual asio::awaitable<void> connect(std::string companyName, std::string applicationName) = 0;
    // Ends nothing: the registration stays and later operations reuse it.
    virtual asio::awaitable<void> close() = 0;

    // ---- session ----
    virtual asio::awaitable<void> openSession(std::string at) = 0;
    // The flag has no default, so each caller must decide whether changes are kept.
    virtual asio::awaitable<void> closeSession(bool saveOnClose) = 0;
    // Only the template may be left out; nullopt means none was chosen. Name and location are both
    // strings, so the compiler does not notice them swapped.
    virtual asio::awaitable<void> createSession(std::string name, std::string location,
                                                PTSLSampleRate sampleRate, PTSLBitDepth bitDepth,
                                                std::optional<PTSLSessionTemplate> fromTemplate) = 0;
    // The result type has no value of its own for "no session", unlike getTimelineSelection, which
    // returns an optional.
    virtual asio::awaitable<std::string> sessionName() = 0;
    virtual asio::awaitable<SessionInfo> sessionInfo() = 0;
    virtual asio::awaitable<std::vector<std::filesystem::path>> sessionFileLocations() = 0;
    // The export comes back as one string in memory; no target path is taken.
    virtual asio::awaitable<std::string> exportSessionInfoAsText() = 0;

    // ---- tracks ----
    virtual asio::awaitable<std::vector<Track>> getTrackList() = 0;
    // The selected tracks without the members of selected folders.
    virtual asio::awaitable<std::vector<Track>> getSelectedTracks() = 0;
    // A listing separate from getTrackList. The two are separate awaits, so tracks may be added,
    // removed or renamed between them; match entries with care rather than assuming equal lists.
    virtual asio::awaitable<std::vector<TrackIsolationState>> trackIsolationStates() = 0;
    // The names of the new tracks.
    virtual asio::awaitable<std::vector<std::string>>
    createTracks(std::int64_t count, std::string name, PTSLTrackFormat format, PTSLNewTrackType type,
                 PTSLTrackTimebase timebase, PTSLTrackInsertionPoint insertionPoint,
                 std::optional<std::string> relativeTo) = 0;
    // Tracks are identified by name here and in the operations below, so a name read earlier stops
    // matching once renameTargetTrack has changed it.
    virtual asio::awaitable<void> deleteTracks(std::vector<std::string> named) = 0;
    // `enabled` is the wanted state, not a toggle, and one value covers the whole list. Soloing
    // "A" while clearing "B" therefore takes two calls. The mute and open setters have the same
    // shape.
    virtual asio::awaitable<void> setTrackSoloState(std::vector<std::string> trackNames, bool enabled) = 0;
    virtual asio::awaitable<void> setTrackMuteState(std::vector<std::string> trackNames, bool enabled) = 0;
    virtual asio::awaitable<void> setTrackOpenState(std::vector<std::string> trackNames, bool enabled) = 0;
    // Renames one track per call. Both arguments are strings, so their order matters: the current
    // name first, then the new one.
    virtual asio::awaitable<void> renameTargetTrack(std::string currentName, std::string newName) = 0;
    virtual asio::awaitable<std::vector<std::string>> trackColorPalette() = 0;
    // One index applies to all the names given, so giving two tracks different colours takes two
    // calls.
    virtual asio::awaitable<void> setTrackColor(std::vector<std::string> trackNames,
                                                std::int64_t colorIndex) = 0;
    virtual asio::awaitable<void> selectTracksByName(std::vector<std::string> trackNames,
                                                     PTSLSelectionMode mode) = 0;

    // ---- clips, selection, memory locations ----
    // In time code; none for no selection or a bare insertion point.
    virtual asio::awaitable<std::optional<TimelineSelection>> getTimelineSelection() = 0;
    // In the given unit; equal ends are a selection.
    virtual asio::awaitable<std::optional<TimelineSelection>>
    timelineSelection(PTSLTimelineLocationType in) = 0;
    // The positions are text and no unit is passed; a caller that must name the unit uses the
    // four-argument overload.
    virtual asio::awaitable<void> setTimelineSelection(std::string start, std::string stop) = 0;
    // Told apart from the overload above by its argument count. Start, stop and marker are all
    // strings, so a swapped pair still compiles.
    virtual asio::awaitable<void> setTimelineSelection(std::string start, std::string stop,
                                                       std::string marker, PTSLTimelineLocationType in) = 0;
    // The rate is a plain double here, not the PTSLSampleRate that createSession takes.
    virtual asio::awaitable<std::vector<PTSLClip>> clipList(double sampleRate) = 0;
    virtual asio::awaitable<std::vector<PTSLMemoryLocation>> getMemoryLocations() = 0;
    // Names one track, and prepares the selection for operations that take no target, such as cut.
    // Await it before starting them.
    virtual asio::awaitable<void> selectAllClipsOnTrack(std::string named) = 0;
    // Takes no target, so what is cut depends on the state that earlier calls or the user left in
    // the host. Anything that changes the selection between the selecting call and this one
    // changes the outcome.
    virtual asio::awaitable<void> cut() = 0;
    // Takes neither content nor position: both come from earlier steps, so a move is a chain of
    // awaited calls in which a failed step should stop the rest.
    virtual asio::awaitable<void> paste() = 0;
    // renameFile decides whether the rename reaches beyond the clip to its file; it has no
    // default, so the caller must choose.
    virtual asio::awaitable<void> renameTargetClip(std::string clipName, std::string newName,
                                                   bool renameFile) = 0;

    // ---- import and export ----
    virtual asio::awaitable<void> importSessionData(std::string fromSession,
                                                    PTSLMatchTrackOptions matchOptions,
                                                    PTSLMainPlaylistOptions playlistOptions,
                                                    PTSLAudioMediaOptions audioOptions,
                                                    TrackDataToImport trackData) = 0;
    // The warnings Pro Tools reported for the import.
    virtual asio::awaitable<std::vector<std::string>>
    importAudioAsTrack(std::vector<std::filesystem::path> files, PTSLAudioOperation operation,
                       PTSLMediaDestination destination, PTSLMediaLocation location,
                       std::optional<std::filesystem::path> destinationPath,
                       std::optional<TimelineLocation> spotLocation) = 0;
    // Takes a complete message body rather than separate arguments, so the caller fills in its
    // fields before the call.
    virtual asio::awaitable<void> exportMix(BodyExportMix body) = 0;

    // ---- transport and events ----
    virtual asio::awaitable<void> togglePlayState() = 0;
    // togglePlayState takes no target state, so a caller that wants playback definitely on or off
    // reads this first and toggles only when the two differ.
    virtual asio::awaitable<PTSLTransportState> transportState() = 0;
    // Returns at once, from any thread. The stream starts producing now and ends normally or with an
    // error; dropping or cancelling it stops its producer.
    virtual kadro::AsyncQueue<ProToolsSessionEvent> sessionEventStream() = 0;
};

} // namespace norvi::protools
