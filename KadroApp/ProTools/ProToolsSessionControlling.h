#pragma once
// Every operation of the pipeline on the session open in Pro Tools. Operations documented "never
// fails" turn failures into results and log lines; the others fail with the error of the channel
// they use (the typed or raw scripting client, or the user-interface automation), unchanged.
#include "KadroApp/ProTools/ProToolsMarker.h"

#include "NorviProToolsKit/Models/PTSLClipListEntry.h"
#include "NorviProToolsKit/Models/PTSLSessionImport.h"

#include "KadroShared/Core/Protocols/ProToolsTrackInfo.h"
#include "KadroShared/Models/Jobs/ProToolsSessionIdentity.h"

#include <asio/awaitable.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kadro {

class ProToolsSessionControlling {
public:
    virtual ~ProToolsSessionControlling() = default;

    // ---- reads ----
    // Present whenever Pro Tools answers; the path is empty when it reports none.
    virtual asio::awaitable<std::optional<ProToolsSessionIdentity>> currentSession() = 0;
    virtual asio::awaitable<std::vector<ProToolsTrackInfo>> trackList() = 0;
    // Whether Pro Tools answers its readiness check; never fails.
    virtual asio::awaitable<bool> isReady() = 0;
    virtual asio::awaitable<std::vector<std::string>> trackNames(bool audioOnly) = 0;
    // A pause between user-interface steps; cancelling it ends it early, never with an error.
    virtual asio::awaitable<void> settle(std::int64_t milliseconds) = 0;

    // ---- tracks ----
    // One audio track of the width of `channelCount` (mono, stereo, LCR, quad, 5.0, 5.1, 6.1, 7.1), before
    // `before` (in its folder) or last; a count without a width fails.
    virtual asio::awaitable<void> createTrack(std::string named, std::int64_t channelCount,
                                              std::optional<std::string> before) = 0;
    // The same track right after `after`, in its folder.
    virtual asio::awaitable<void> createTrackAfter(std::string named, std::int64_t channelCount,
                                                   std::string after) = 0;
    // The names still present afterwards; never fails.
    virtual asio::awaitable<std::vector<std::string>> deleteTracks(std::vector<std::string> named) = 0;
    // Never fails.
    virtual asio::awaitable<void> linkEditSelection() = 0;

    // ---- sessions ----
    virtual asio::awaitable<void> openSession(std::string atPath) = 0;
    virtual asio::awaitable<void> closeSession(bool saving) = 0;
    virtual asio::awaitable<void> createBlankSession(std::string named, std::string inFolder,
                                                     std::int64_t sampleRate) = 0;
    // A 48 kHz, 24-bit session made from the template `templateName` of the template group (a folder of
    // Pro Tools' "Session Templates") `templateGroup`, in "{inFolder}/{named}/{named}.ptx".
    virtual asio::awaitable<void> createSessionFromTemplate(std::string named, std::string inFolder,
                                                            std::string templateGroup,
                                                            std::string templateName) = 0;
    virtual asio::awaitable<void> importTemplateSession(std::string atPath) = 0;

    // ---- selection, edits and clips (positions in samples) ----
    virtual asio::awaitable<void> setTimelineSelection(std::int64_t start, std::int64_t end) = 0;
    // None when there is no selection or Pro Tools' answer does not read as two sample positions.
    virtual asio::awaitable<std::optional<std::pair<std::int64_t, std::int64_t>>> timelineSelection() = 0;
    virtual asio::awaitable<void> selectTracks(std::vector<std::string> names) = 0;
    virtual asio::awaitable<void> selectAllClips(std::string onTrack) = 0;
    virtual asio::awaitable<void> cut() = 0;
    virtual asio::awaitable<void> paste() = 0;
    virtual asio::awaitable<void> spotClip(std::string id, std::string onTrack, std::int64_t atSample) = 0;
    virtual asio::awaitable<void> renameTrack(std::string current, std::string to) = 0;
    // Colours the named tracks in one command: a palette position counted from 1, -1 for no colour,
    // -2 for Pro Tools' default colour. Pro Tools 2025.10 and later.
    virtual asio::awaitable<void> setTrackColor(std::vector<std::string> names, std::int64_t colorIndex) = 0;
    virtual asio::awaitable<void> createFolder(std::string named) = 0;
    virtual asio::awaitable<std::vector<norvi::protools::PTSLClipListEntry>> clipList() = 0;

    // ---- session data, markers, session text ----
    // Says what the import waits for once Pro Tools has the data (a dialog that may come, a search).
    using ImportWaitNote = std::function<void(const std::string&)>;
    // Whether Pro Tools may not find some of the imported media: only then can its Missing Files dialog
    // come, and only then does the import wait for it.
    enum class ImportedMedia { mayBeMissing, allFound };
    // Imports the session data and answers Pro Tools' dialogs during and after the import.
    virtual asio::awaitable<void> importSessionData(norvi::protools::PTSLSessionImport request,
                                                    ImportWaitNote onWaiting = {},
                                                    ImportedMedia media = ImportedMedia::mayBeMissing) = 0;
    // Every memory location, markers or not.
    virtual asio::awaitable<std::vector<ProToolsMarker>> markers() = 0;
    virtual asio::awaitable<void> createMarker(std::string named, std::string atTimecode, std::string comment) = 0;
    // The session-info text with times in samples.
    virtual asio::awaitable<std::string> sessionReport() = 0;
    virtual asio::awaitable<std::string> sessionTimecodeRate() = 0;

    // ---- user-interface gestures; all but colorSelection never fail ----
    virtual asio::awaitable<void> closeVideoWindow() = 0;
    virtual asio::awaitable<void> pressTab() = 0;
    virtual asio::awaitable<void> dismissAutomationMismatch() = 0;
    virtual asio::awaitable<void> colorSelection(std::int64_t paletteRow, std::int64_t paletteColumn) = 0;
    // Empty when Pro Tools offers no palette through scripting.
    virtual asio::awaitable<std::vector<std::string>> trackColorPalette() = 0;
    virtual asio::awaitable<void> closeColorPalette() = 0;

    // ---- track shape and order through the user interface ----
    // Makes the named tracks stereo (else mono) and waits until the track list shows it.
    virtual asio::awaitable<void> changeChannelWidth(std::vector<std::string> of, bool toStereo) = 0;
    // `count` copies of each named track; the copies of a duplication that falls short are removed.
    virtual asio::awaitable<void> duplicateTracks(std::vector<std::string> names, std::int64_t count) = 0;
    // Brings the named tracks into this order among their siblings, folder by folder.
    virtual asio::awaitable<void> reorderTracks(std::vector<std::string> to) = 0;
    // Lifts the named tracks out of their folders as one run at the top level, above `before` or last.
    virtual asio::awaitable<void> moveTracks(std::vector<std::string> names,
                                             std::optional<std::string> toTopLevelBefore) = 0;
};

} // namespace kadro
