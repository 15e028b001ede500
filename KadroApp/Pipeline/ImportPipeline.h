#pragma once
// Runs one job's steps against the open Pro Tools session, one after the other, and turns what
// happens into progress snapshots and a final outcome. A run never fails: failures become rows.
#include "KadroApp/Pipeline/ImportRow.h"
#include "KadroApp/Pipeline/JobHold.h"
#include "KadroApp/Pipeline/ProToolsImportStep.h"
#include "KadroApp/ProTools/ProToolsSessionControlling.h"

#include "KadroShared/Core/Async/CancelSource.h"
#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Async/ContinuousClock.h"
#include "KadroShared/Core/Coding/Date.h"
#include "KadroShared/Models/Jobs/ImportJob.h"
#include "KadroShared/Models/Jobs/ImportOutcome.h"
#include "KadroShared/Models/Jobs/IssueItem.h"
#include "KadroShared/Models/Jobs/JobProgress.h"

#include <asio/awaitable.hpp>

#include <chrono>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kadro {

class JobJournalFile;

class ImportPipeline {
public:
    using Progress = std::function<void(const JobProgress&)>;
    using DateSource = std::function<Date()>;
    using Steps = std::vector<std::shared_ptr<ProToolsImportStep>>;

    // `rows` lists each row once and exactly the rows of `steps`; anything else is a programming error
    // (std::invalid_argument). `clock` stamps the rows (the current date when empty); `waitClock` paces
    // the readiness wait and every wait of the steps.
    ImportPipeline(std::vector<ImportRow> rows, Steps steps, Duration healthWait,
                   Duration healthPollInterval = std::chrono::seconds(1), DateSource clock = {},
                   std::shared_ptr<Clock> waitClock = ContinuousClock::shared());

    const std::vector<ImportRow> rows;
    const Steps steps;
    // Asked before each step whether the user asked to stop.
    std::function<bool()> shouldStop = [] { return false; };
    // Asks the run to stop now: the running step is cancelled (it ends at its next safe point, a wait
    // or call in flight aborted), no further step starts, and the run reports what the job left. A
    // stopped pipeline stays stopped. Main thread.
    void stop() {
        hold_.set(false);
        stopSource_.cancel();
    }
    // Holds the run before its next gesture in Pro Tools (a journaled run's) while the user decides
    // whether to stop it, or lets it go on. Main thread.
    void holdBeforeGestures(bool held) { hold_.set(held); }
    bool isHeld() const { return hold_.isHeld(); }
    bool isStopped() const { return stopSource_.isCancelled(); }
    const DateSource clock;
    const Duration healthWaitLimit;
    const Duration healthPollInterval;
    const std::shared_ptr<Clock> waitClock;
    // Where the run keeps the journal of what it does to the session (JobJournalFile), removed when the
    // run ends; none: no journal.
    std::optional<std::filesystem::path> journalFolder;

    // `progress` gets every snapshot, the last one equal to the outcome's. Never fails.
    asio::awaitable<ImportOutcome> run(ImportJob job, ProToolsSessionControlling& session, Progress progress);

    // True as soon as Pro Tools reports ready; false after limit ÷ interval (at least one) failed probes,
    // with a pause of `interval` between two probes. Never fails.
    static asio::awaitable<bool> waitUntilReady(ProToolsSessionControlling& session, Duration within,
                                                Duration pollEvery, std::shared_ptr<Clock> clock);
    // The one user-facing text for any error.
    static std::string message(std::exception_ptr error);
    // The detail lines of a step or live-session error; empty for every other error.
    static std::vector<IssueItem> items(std::exception_ptr error);

private:
    class RunState;
    class StepRun;

    asio::awaitable<ImportOutcome> runSteps(ImportJob job, ProToolsSessionControlling& session, Progress progress,
                                            JobJournalFile* journal);
    asio::awaitable<std::optional<std::string>> sessionRefusal(const ImportJob& job,
                                                               ProToolsSessionControlling& session);
    Date now() const;
    static bool lostProTools(std::exception_ptr error);
    bool stopAsked() const { return isStopped() || (shouldStop && shouldStop()); }

    CancelSource stopSource_;
    JobHold hold_;
};

} // namespace kadro
