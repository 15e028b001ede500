#pragma once
// The session a journaled job works on: every call goes to the live session unchanged, and the ones that
// make, rename or delete tracks are noted in the job's journal (a track made or renamed before it is
// asked for, so a call cut off halfway still counts, and taken back when the call fails; a deletion once done). A template's import is noted
// by the names of its tracks before the call and, once it ended, by the tracks new to the session. A spot is
// noted before the call until a cut over where it landed settles it; a paste after a cut notes the transfer
// between the tracks selected for each. Every call that changes the session first passes the job's hold,
// when it has one, except between a cut and the paste or spot that follows it (cut clips never wait on the
// clipboard).
#include "KadroApp/Pipeline/JobHold.h"
#include "KadroApp/Pipeline/JobJournalFile.h"
#include "KadroApp/ProTools/ProToolsSessionControlling.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kadro {

class JournalingSession final : public ProToolsSessionControlling {
public:
    // `templateNames` are the tracks of the job's template.
    JournalingSession(ProToolsSessionControlling& inner, JobJournalFile& journal,
                      std::vector<std::string> templateNames = {})
        : inner_(inner), journal_(journal), templateNames_(std::move(templateNames)) {}

    void holdWith(const JobHold& hold) { hold_ = &hold; }

    asio::awaitable<std::optional<ProToolsSessionIdentity>> currentSession() override;
    asio::awaitable<std::vector<ProToolsTrackInfo>> trackList() override;
    asio::awaitable<bool> isReady() override;
    asio::awaitable<std::vector<std::string>> trackNames(bool audioOnly) override;
    asio::awaitable<void> settle(std::int64_t milliseconds) override;
    asio::awaitable<void> createTrack(std::string named, std::int64_t channelCount,
                                      std::optional<std::string> before) override;
    asio::awaitable<void> createTrackAfter(std::string named, std::int64_t channelCount,
                                           std::string after) override;
    asio::awaitable<std::vector<std::string>> deleteTracks(std::vector<std::string> named) override;
    asio::awaitable<void> linkEditSelection() override;
    asio::awaitable<void> openSession(std::string atPath) override;
    asio::awaitable<void> closeSession(bool saving) override;
    asio::awaitable<void> createBlankSession(std::string named, std::string inFolder,
                                             std::int64_t sampleRate) override;
    asio::awaitable<void> createSessionFromTemplate(std::string named, std::string inFolder,
                                                    std::string templateGroup,
                                                    std::string templateName) override;
    asio::awaitable<void> importTemplateSession(std::string atPath) override;
    asio::awaitable<void> setTimelineSelection(std::int64_t start, std::int64_t end) override;
    asio::awaitable<std::optional<std::pair<std::int64_t, std::int64_t>>> timelineSelection() override;
    asio::awaitable<void> selectTracks(std::vector<std::string> names) override;
    asio::awaitable<void> selectAllClips(std::string onTrack) override;
    asio::awaitable<void> cut() override;
    asio::awaitable<void> paste() override;
    asio::awaitable<void> spotClip(std::string id, std::string onTrack, std::int64_t atSample) override;
    asio::awaitable<void> renameTrack(std::string current, std::string to) override;
    asio::awaitable<void> setTrackColor(std::vector<std::string> names, std::int64_t colorIndex) override;
    asio::awaitable<void> createFolder(std::string named) override;
    asio::awaitable<std::vector<norvi::protools::PTSLClipListEntry>> clipList() override;
    asio::awaitable<void> importSessionData(norvi::protools::PTSLSessionImport request, ImportWaitNote onWaiting,
                                            ImportedMedia media) override;
    asio::awaitable<std::vector<ProToolsMarker>> markers() override;
    asio::awaitable<void> createMarker(std::string named, std::string atTimecode,
                                       std::string comment) override;
    asio::awaitable<std::string> sessionReport() override;
    asio::awaitable<std::string> sessionTimecodeRate() override;
    asio::awaitable<void> closeVideoWindow() override;
    asio::awaitable<void> pressTab() override;
    asio::awaitable<void> dismissAutomationMismatch() override;
    asio::awaitable<void> colorSelection(std::int64_t paletteRow, std::int64_t paletteColumn) override;
    asio::awaitable<std::vector<std::string>> trackColorPalette() override;
    asio::awaitable<void> closeColorPalette() override;
    asio::awaitable<void> changeChannelWidth(std::vector<std::string> of, bool toStereo) override;
    asio::awaitable<void> duplicateTracks(std::vector<std::string> names, std::int64_t count) override;
    asio::awaitable<void> reorderTracks(std::vector<std::string> to) override;
    asio::awaitable<void> moveTracks(std::vector<std::string> names,
                                     std::optional<std::string> toTopLevelBefore) override;

private:
    asio::awaitable<void> hold() const;
    // Notes `named` made before `making` runs and takes it back when it fails.
    asio::awaitable<void> noteMaking(std::string named, asio::awaitable<void> making);

    ProToolsSessionControlling& inner_;
    JobJournalFile& journal_;
    const std::vector<std::string> templateNames_;
    // The selection as the last calls that made it left it, and the tracks of the last cut.
    std::optional<std::pair<std::int64_t, std::int64_t>> selection_;
    std::vector<std::string> selected_;
    std::vector<std::string> cutFrom_;
    const JobHold* hold_ = nullptr;
    bool cutPending_ = false; // a cut's clips wait on the clipboard for their paste
};

} // namespace kadro
