#pragma once
// One import or organise job run from the panel: hands it to the job runner (whose run goes to the
// daemon, which chooses and runs the job's pipeline), mirrors the runner's progress for that job, keeps
// the outcome, sends one stop per run and records why a run did not start. Main thread only; create it
// in a shared_ptr (a run in flight keeps it). It shares its runner, which therefore outlives every run
// and observer of it.
#include "Kadro2PanelUI/Views/Import/CutJobNotice.h"
#include "Kadro2PanelUI/Views/Import/ImportPanelState.h"

#include "KadroApp/Pipeline/JobRunner.h"

#include "KadroShared/Core/Async/TaskHandle.h"
#include "KadroShared/Models/Panel/PanelJobStatus.h"
#include "KadroShared/Core/Managers/ObservableObject.h"

#include <asio/awaitable.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kadro {

class ImportRun : public ObservableObject, public std::enable_shared_from_this<ImportRun> {
public:
    // The daemon's calls about jobs an earlier helper cut off; without them no job is held back.
    struct CutJobCalls {
        std::function<asio::awaitable<PanelJobStatus>()> status;
        std::function<asio::awaitable<PanelCutJobReply>(PanelCutJobRequest)> settle;
    };

    ImportRun(std::shared_ptr<JobRunner> jobRunner, std::function<void()> activateApp);
    ~ImportRun() override;

    const std::optional<ImportJob>& job() const { return job_; }
    const std::optional<JobProgress>& progress() const { return progress_; }
    const std::optional<ImportOutcome>& outcome() const { return outcome_; }
    bool isPresented() const { return isPresented_; }
    const std::optional<std::string>& refusal() const { return refusal_; }
    bool isStopping() const { return isStopping_; }
    bool wasStopped() const { return wasStopped_; }

    // This run's job is the runner's current one.
    bool isRunning() const;
    bool canStop() const { return !isStopping_ && isRunning(); }
    std::optional<ImportPanelState> panelState() const;

    void setCutJobCalls(CutJobCalls calls) { cutJobCalls_ = std::move(calls); }
    // A job an earlier helper cut off, shown until its leftovers are removed or kept.
    const std::optional<CutJobNotice>& cutJob() const { return cutJob_; }
    // Asks the daemon for a cut-off job and presents the first one with what it left.
    void lookForCutJobs();
    // Removes (else keeps) what the cut-off job left; a job held back for it then starts.
    void settleCutJob(bool remove);

    // With the runner busy only presents the run; otherwise sends the job, once a job an earlier helper
    // cut off in the same session is settled.
    void start(const ImportJob& job);
    // Asks the runner to stop the step in progress, once per run.
    void stop();
    // Holds the running job before its next gesture while the user decides whether to stop it, or lets
    // it go on; a stop lets go of the hold itself.
    void hold(bool held);
    bool isHeld() const { return isHeld_; }
    // Hides the processing screen; forgets a run that has ended.
    void dismissForStartNew();
    // Shows or hides the processing screen of the run as it stands.
    void setPresented(bool presented);
    // Why a run cannot start, for the refusal dialog; none once the dialog is closed.
    void setRefusal(std::optional<std::string> text);
    // What the source's check found critical, said again among the warnings once the next run ends.
    void setCheckFindings(std::optional<std::string> line) { checkFindings_ = std::move(line); }

private:
    static asio::awaitable<void> run(std::shared_ptr<ImportRun> self, ImportJob job);
    static asio::awaitable<void> checkThenSend(std::shared_ptr<ImportRun> self, ImportJob job);
    static asio::awaitable<void> findCutJob(std::shared_ptr<ImportRun> self, std::optional<ImportJob> held);
    static asio::awaitable<void> settle(std::shared_ptr<ImportRun> self, PanelCutJobRequest request);
    void send(const ImportJob& job);
    void changeCutJob(const std::function<void(CutJobNotice&)>& change);
    void finish(const ImportJob& job, ImportOutcome outcome);
    void refuse(const std::string& message);

    std::shared_ptr<JobRunner> jobRunner_;
    std::function<void()> activateApp_;
    ObservableObject::Token progressToken_ = 0;
    ObservableObject::Token jobToken_ = 0;
    TaskHandle runTask_; // the job's run, which holds this object until it ends
    TaskHandle cutJobTask_;
    CutJobCalls cutJobCalls_;
    std::optional<CutJobNotice> cutJob_;
    std::optional<ImportJob> heldJob_; // waits for the cut-off job to be settled

    std::optional<ImportJob> job_;
    std::optional<JobProgress> progress_;
    std::optional<ImportOutcome> outcome_;
    bool isPresented_ = false;
    std::optional<std::string> refusal_;
    std::optional<std::string> checkFindings_;
    bool isStopping_ = false;
    bool wasStopped_ = false;
    bool isHeld_ = false;
};

} // namespace kadro
