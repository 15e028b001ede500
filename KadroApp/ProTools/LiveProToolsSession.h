#pragma once
// The live session: Pro Tools through the typed scripting client, the raw scripting client and the
// user-interface automation. Every operation runs on the main executor, where the channels keep their
// connection flags; it does not serialise its callers. Each channel registers lazily and again after
// any failure on it; nothing is retried here.
#include "KadroApp/ProTools/ProToolsChannels.h"
#include "KadroApp/ProTools/ProToolsSessionControlling.h"
#include "KadroApp/ProTools/ReorderFolderMove.h"
#include "KadroApp/TrackShaping/TrackReorderPlan.h"

#include "KadroApp/ProTools/ProToolsUIAutomating.h"
#include "KadroShared/Core/Async/ConditionWait.h"
#include "KadroShared/Core/Async/ContinuousClock.h"
#include "KadroShared/Core/Async/Cooperative.h"
#include "KadroShared/Core/Async/Isolated.h"
#include "KadroShared/Core/Async/MainBound.h"
#include "KadroShared/Core/Async/MainExecutor.h"

#include <memory>

namespace kadro {

class LiveProToolsSession final : public ProToolsSessionControlling,
                                  public std::enable_shared_from_this<LiveProToolsSession> {
public:
    // The time-outs, polling intervals and attempt counts of the facade's waits.
    struct Policy {
        Duration frameRateWatchBudget{};
        Duration missingFilesTimeout{};
        int deleteAttempts = 1; // below 1 counts as 1
        ConditionWait trackGoneWait;
        ConditionWait sessionChangeWait;
        ConditionWait reorderLandingWait;
        ConditionWait relinkWait;
        Duration missingFilesAfterRelinkTimeout{};
        // The clock of settle().
        std::shared_ptr<Clock> clock = ContinuousClock::shared();

        // The values of the daemon and the panel, every wait on `clock`.
        static Policy standard(std::shared_ptr<Clock> clock = ContinuousClock::shared());
    };

    // Main-bound: released on another thread, the facade is destroyed on the main thread.
    static std::shared_ptr<LiveProToolsSession>
    make(std::shared_ptr<norvi::protools::PTSLClient> kit,
         std::shared_ptr<norvi::protools::PTSLExtensionClient> extended,
         std::shared_ptr<ProToolsUIAutomating> ui, Policy policy);

    const Policy& policy() const { return policy_; }
    // Read on the main executor.
    const ProToolsChannels& channels() const { return channels_; }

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
                                                    std::string templateGroup, std::string templateName) override;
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

    // Defined with the session-data import's own code (LiveProToolsSessionImport.cpp).
    asio::awaitable<void> importSessionData(norvi::protools::PTSLSessionImport request,
                                            ImportWaitNote onWaiting = {},
                                            ImportedMedia media = ImportedMedia::mayBeMissing) override;
    asio::awaitable<std::vector<ProToolsMarker>> markers() override;
    asio::awaitable<void> createMarker(std::string named, std::string atTimecode, std::string comment) override;
    asio::awaitable<std::string> sessionReport() override;
    asio::awaitable<std::string> sessionTimecodeRate() override;

    asio::awaitable<void> closeVideoWindow() override;
    asio::awaitable<void> pressTab() override;
    asio::awaitable<void> dismissAutomationMismatch() override;
    asio::awaitable<void> colorSelection(std::int64_t paletteRow, std::int64_t paletteColumn) override;
    asio::awaitable<std::vector<std::string>> trackColorPalette() override;
    asio::awaitable<void> closeColorPalette() override;

    // Each defined in a file of its own (LiveProToolsSessionWidth, ...Duplicate, ...Reorder).
    asio::awaitable<void> changeChannelWidth(std::vector<std::string> of, bool toStereo) override;
    asio::awaitable<void> duplicateTracks(std::vector<std::string> names, std::int64_t count) override;
    asio::awaitable<void> reorderTracks(std::vector<std::string> to) override;
    asio::awaitable<void> moveTracks(std::vector<std::string> names, std::optional<std::string> toTopLevelBefore) override;

    // A timeline-selection end as Pro Tools writes it: optional sign, decimal digits, in 64 bits.
    static std::optional<std::int64_t> parseSamplePosition(const std::string& text);

private:
    using Kit = ProToolsChannels::Kit;
    using TracksSeen = ProToolsChannels::TracksSeen;

    LiveProToolsSession(std::shared_ptr<Kit> kit,
                        std::shared_ptr<norvi::protools::PTSLExtensionClient> extended,
                        std::shared_ptr<ProToolsUIAutomating> ui, Policy policy);
    template <class T, class... Args> friend std::shared_ptr<T> kadro::makeMainBound(Args&&...);

    // Runs `work` on the main executor, the facade kept alive meanwhile.
    template <class T> asio::awaitable<T> onMain(asio::awaitable<T> work);
    // The raw client's streamed Import with the frame-rate alert watcher beside it, on the main
    // executor; the AAF's import and the template's (LiveProToolsSessionImport.cpp).
    asio::awaitable<void> importWatchingAlerts(norvi::protools::PTSLSessionImport request,
                                               norvi::protools::PTSLExtensionClient::StatusHandler onStatus);
    // One audio track of `channelCount` channels at `insertion` of `reference`.
    asio::awaitable<void> createPlacedTrack(std::string named, std::int64_t channelCount,
                                            norvi::protools::PTSLTrackInsertionPoint insertion,
                                            std::optional<std::string> reference);

    // A move through the temporary folder with this session's channels, automation and landing wait.
    ReorderFolderMove folderMove();
    asio::awaitable<void> runReorderPass(ReorderFolderMove& folder,
                                         std::vector<TrackReorderPlan::Container> containers,
                                         std::vector<std::string>& simulated, std::int64_t& moves);

    ProToolsChannels channels_;
    std::shared_ptr<ProToolsUIAutomating> ui_;
    Policy policy_;
};

template <class T> asio::awaitable<T> LiveProToolsSession::onMain(asio::awaitable<T> work) {
    auto self = shared_from_this();
    co_return co_await isolated(MainExecutor::get(), std::move(work));
}

} // namespace kadro
