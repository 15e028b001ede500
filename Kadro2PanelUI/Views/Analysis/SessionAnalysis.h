#pragma once
// One analysis run: reads one AAF, several arranged AAFs or a Pro Tools session through the daemon,
// checks each AAF, maps and classifies the projects and loads them into the project manager, publishing
// its phase, facts, checks and display texts. Main thread only; create it in a shared_ptr and start it
// once (a run in flight keeps it; `cancel` ends the run and the checks at their next wait).
#include "Kadro2PanelUI/Core/AAF/AAFCheckVerdict.h"
#include "Kadro2PanelUI/Core/AAF/Report/AAFCheckReport.h"
#include "Kadro2PanelUI/Core/MultiAAF/AnalysisSource.h"
#include "Kadro2PanelUI/Core/PTX/ProToolsSessionMapper.h"
#include "Kadro2PanelUI/Core/ProTools/OpenSessionClock.h"
#include "Kadro2PanelUI/Core/Services/Project/ProjectManaging.h"
#include "Kadro2PanelUI/Views/Analysis/AnalysisChecks.h"
#include "Kadro2PanelUI/Views/Analysis/AnalysisExtractionNotes.h"
#include "Kadro2PanelUI/Views/Analysis/AnalysisInfoRows.h"
#include "Kadro2PanelUI/Views/Analysis/AnalysisPhase.h"
#include "Kadro2PanelUI/Views/Analysis/AnalysisStatus.h"
#include "Kadro2PanelUI/Views/Analysis/SessionAnalysisPage.h"

#include "KadroApp/AAF/AAFSessionReading.h"
#include "KadroApp/Classification/ProjectClassifying.h"
#include "KadroApp/PTX/AudioFileConverting.h"
#include "KadroApp/ProTools/ProToolsSessionLoading.h"
#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Async/TaskHandle.h"
#include "KadroShared/Core/Managers/ObservableObject.h"
#include "KadroShared/Models/Panel/PanelJobStatus.h"
#include "KadroShared/Models/Settings/SessionData.h"

#include <asio/awaitable.hpp>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kadro {

class SessionAnalysis final : public ObservableObject, public std::enable_shared_from_this<SessionAnalysis> {
public:
    struct FileProgress {
        std::int64_t index = 0; // 0-based
        std::int64_t count = 0;
        std::string name;
        bool operator==(const FileProgress&) const = default;
    };

    struct Services {
        std::shared_ptr<AAFSessionReading> reader;
        std::shared_ptr<ProjectClassifying> classifier;
        std::shared_ptr<ProjectManaging> projectManager;
        std::function<ImportSettings()> settings;             // read when a classification starts
        std::shared_ptr<ProToolsSessionLoading> sessionLoader; // may be absent
        std::shared_ptr<AudioFileConverting> converter;       // may be absent
        std::function<void()> stopPlayback = [] {};
        std::function<void(const std::filesystem::path&, std::int64_t trackCount)> onAAFClassified =
            [](const std::filesystem::path&, std::int64_t) {};
        std::shared_ptr<Clock> clock;
        Duration swapDelay = std::chrono::seconds(1);
        // The daemon's running job, whichever panel started it (absent: not asked). A Pro Tools
        // session is opened and read only once no job runs, asking again every `jobStatusPoll`.
        std::function<asio::awaitable<PanelJobStatus>()> jobStatus;
        Duration jobStatusPoll = std::chrono::seconds(1);
        // The open session's timecode, read beside a single AAF's read (absent: not asked, no rate notice);
        // and the session-data options the import will use.
        std::function<asio::awaitable<std::optional<OpenSessionClock>>()> openSessionClock;
        std::function<SessionData()> sessionData = [] { return SessionData{}; };
    };

    // The waiting line while another job runs on the session to be read.
    static std::string otherJobLine(const PanelJobStatus& status);

    // Reads and checks in flight at once; the rest wait their turn, so a run stays inside the daemon
    // client's pending limit beside one extraction or classification.
    static constexpr std::size_t concurrentRequests = 4;

    SessionAnalysis(AnalysisSource source, Services services);
    ~SessionAnalysis() override;

    // Starts the run; a second call does nothing.
    void start();
    // Stops the run and every check; the phase stays as it is.
    void cancel();

    const AnalysisSource& source() const { return source_; }
    const AnalysisPhase& phase() const { return phase_; }
    const std::optional<morvane::AAFSessionPayload>& info() const { return info_; }
    const std::optional<ProToolsSessionMapper::Summary>& sessionSummary() const { return sessionSummary_; }
    const std::optional<morvane::AAFCheckResult>& check() const { return check_; }
    const std::optional<std::vector<SessionAnalysisPage>>& pages() const { return pages_; }
    const std::optional<FileProgress>& fileProgress() const { return fileProgress_; }
    const std::optional<std::string>& waitingLine() const { return waitingLine_; }
    // What the read waits for while another panel's job runs: a sentence, shown whole beside the file line.
    const std::optional<std::string>& otherJobNotice() const { return otherJobNotice_; }
    const std::vector<std::string>& skippedFiles() const { return skippedFiles_; }
    const std::optional<MultiAAFManifest>& multiAAFManifest() const { return multiAAFManifest_; }
    std::optional<double> checkSeconds() const { return checkSeconds_; }
    const std::optional<OpenSessionClock>& sessionClock() const { return sessionClock_; }
    std::optional<std::int64_t> fileSize() const { return fileSize_; }
    bool isCancelled() const { return isCancelled_; }
    // The audio folders and shortfalls of this analysis's extractions.
    const AnalysisExtractionNotes& extraction() const { return extraction_; }
    // An AAF analysis that finished with no audio clip: there is nothing to import.
    bool holdsNothingToImport() const { return holdsNothingToImport_; }

    bool isFromAAF() const { return !source_.isProToolsSession(); }
    bool isMultiAAF() const;
    bool isRunning() const;
    bool isFailed() const { return phase_.kind == AnalysisPhase::Kind::failed; }
    bool isClassifying() const { return phase_.kind == AnalysisPhase::Kind::classifying; }
    bool canContinue() const;
    std::optional<std::filesystem::path> aafURL() const;
    std::vector<std::string> aafPaths() const;
    std::optional<std::string> title() const;
    std::string placeholderTitle() const;
    std::string label(AnalysisStep of) const;
    std::string fileLine() const;
    std::optional<std::string> backgroundStatus() const;
    std::optional<std::string> backgroundStatusWidest() const;
    std::optional<AAFCheckVerdict> verdict() const;
    std::optional<std::vector<AnalysisInfoRows::Row>> infoRows() const;
    // What the open session's clock will do to the single AAF's import; none when nothing to say.
    std::optional<std::string> rateNotice() const;
    // The rate notice when it says the single AAF's first clip lands before the session start.
    std::optional<std::string> beforeStartNotice() const;
    AnalysisStatus status() const;
    // The single AAF's check as a report for `date`, in the current time zone; none before the check.
    std::optional<AAFCheckReport> checkReport(std::chrono::system_clock::time_point at) const;

private:
    struct MultiRun;

    static asio::awaitable<void> run(std::shared_ptr<SessionAnalysis> self);
    asio::awaitable<void> runAAF(std::filesystem::path url);
    asio::awaitable<void> runMultiAAF(MultiAAFArrangePlan plan);
    asio::awaitable<void> runProToolsSession(ZedizoveSource source);

    // The multi-AAF run's steps.
    asio::awaitable<void> readAll(MultiRun& run);
    void startChecks(MultiRun& run);
    asio::awaitable<bool> extractAll(MultiRun& run);
    asio::awaitable<bool> classifyAll(MultiRun& run);
    void loadPreview(const MultiRun& run, const std::vector<std::pair<MultiAAFArrangeEntry, Project>>& pairs);

    // The Pro Tools session run's steps.
    asio::awaitable<bool> openSession(const ZedizoveSource& source);
    // Waits, saying so, while the daemon runs a job; false when cancelled meanwhile.
    asio::awaitable<bool> waitForOtherJob();
    asio::awaitable<Project> playable(morvane::AAFSessionPayload payload, Project project, bool& cancelled);
    void failLoading(std::exception_ptr error);

    // Reads the open session's clock in a task of its own, when the service is there.
    void startClockRead();
    // The classified project; none when it failed (the analysis then has failed) or was cancelled.
    asio::awaitable<std::optional<Project>> classify(Project project);
    asio::awaitable<void> finish(Project original, Project classified, std::string name,
                                 std::optional<MultiAAFManifest> trackBlocks);
    void fail(AnalysisStep step, std::string message, std::exception_ptr error);

    void setPhase(AnalysisPhase phase);
    void setWaitingLine(std::optional<std::string> line);
    void setOtherJobNotice(std::optional<std::string> notice);
    void setFileProgress(std::optional<FileProgress> progress);
    void setSkippedFiles(std::vector<std::string> names);
    // Notes the folders of an extracted AAF's audio, and its shortfall, named by `file` when several AAFs are read.
    void noteExtraction(const morvane::AAFSessionPayload& payload, const std::optional<std::string>& file);
    void updatePage(std::size_t index, const std::function<void(SessionAnalysisPage&)>& change);
    void load(const Project& original, const Project& edited, std::optional<MultiAAFManifest> trackBlocks = std::nullopt);

    AnalysisSource source_;
    Services services_;
    AnalysisChecks checks_{services_.reader, services_.clock, concurrentRequests};
    std::optional<std::int64_t> fileSize_;

    AnalysisPhase phase_;
    std::optional<morvane::AAFSessionPayload> info_;
    std::optional<ProToolsSessionMapper::Summary> sessionSummary_;
    std::optional<morvane::AAFCheckResult> check_;
    std::optional<std::vector<SessionAnalysisPage>> pages_;
    std::optional<FileProgress> fileProgress_;
    std::optional<std::string> waitingLine_;
    std::optional<std::string> otherJobNotice_;
    std::vector<std::string> skippedFiles_;
    AnalysisExtractionNotes extraction_;
    std::optional<MultiAAFManifest> multiAAFManifest_;
    std::optional<OpenSessionClock> sessionClock_;

    std::optional<double> checkSeconds_;
    std::optional<TaskHandle> runTask_;
    bool isCancelled_ = false;
    bool holdsNothingToImport_ = false;
};

} // namespace kadro
