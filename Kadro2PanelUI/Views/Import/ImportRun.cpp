/*
 * Takes a job from the request to its end on the main executor, calling objectWillChange before it
 * alters what observers show. start() either just presents the screen, looks for a cut-off job
 * first, or sends at once; send() clears the former run's state and spawns run(), which leads to
 * finish() or refuse(). A cut-off job found on the way parks the new one in heldJob_ until
 * settle() learns that it is settled and sends it. The coroutines hold a shared_ptr to this
 * object, so it outlives them.
 */
#include "Kadro2PanelUI/Views/Import/ImportRun.h"

#include "KadroApp/Pipeline/ImportStepError.h"

#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Utils/Log.h"

namespace kadro {

ImportRun::ImportRun(std::shared_ptr<JobRunner> jobRunner, std::function<void()> activateApp)
    : jobRunner_(std::move(jobRunner)), activateApp_(std::move(activateApp)) {
    // Both observers capture a bare this, as shared_from_this cannot be used in a constructor. The
    // destructor must therefore remove them, or the runner would call into a destroyed object.
    progressToken_ = jobRunner_->observeProgress([this](const std::optional<JobProgress>& value) {
        const auto& current = jobRunner_->currentJob();
        // Progress of another job is ignored. So is an empty value, which keeps the last known
        // progress on screen.
        if (!value || !job_ || !current || current->id != job_->id) return;
        objectWillChange();
        progress_ = value;
    });
    // Whether this run is running follows the runner's current job.
    jobToken_ = jobRunner_->observeCurrentJob([this](const std::optional<ImportJob>&) { objectWillChange(); });
}

ImportRun::~ImportRun() {
    jobRunner_->stopObservingValues(progressToken_);
    jobRunner_->stopObservingValues(jobToken_);
}

bool ImportRun::isRunning() const {
    const auto& current = jobRunner_->currentJob();
    return job_ && current && current->id == job_->id;
}

std::optional<ImportPanelState> ImportRun::panelState() const {
    if (!job_ || !progress_) return std::nullopt;
    auto state = ImportPanelState::of(*job_, *progress_, outcome_, wasStopped_);
    // The findings go into the returned copy, not into outcome_, so repeated calls do not pile
    // them up.
    if (outcome_ && checkFindings_) state.warnings.push_back({*checkFindings_, {}});
    return state;
}

void ImportRun::start(const ImportJob& job) {
    objectWillChange();
    // The given job is dropped here, not queued: the caller has to start it again once the runner
    // is free.
    if (jobRunner_->isBusy()) {
        isPresented_ = true;
        return;
    }
    if (cutJobCalls_.status) {
        isPresented_ = true;
        cutJobTask_ = spawn(MainExecutor::get(), findCutJob(shared_from_this(), job), "[Import] cut-off jobs");
        return;
    }
    send(job);
}

// job_ has to be set before the spawn, because run() compares it with its own job to tell whether
// its result still matters. The outcome and flags of the former run are cleared so that they
// cannot show beside the new job.
void ImportRun::send(const ImportJob& job) {
    objectWillChange();
    job_ = job;
    progress_.reset();
    outcome_.reset();
    refusal_.reset();
    isStopping_ = false;
    wasStopped_ = false;
    isHeld_ = false;
    isPresented_ = true;
    runTask_ = spawn(MainExecutor::get(), run(shared_from_this(), job), "[Import] run");
}

void ImportRun::lookForCutJobs() {
    // A notice already shown is left alone, so a second look cannot replace it or the job held
    // behind it.
    if (!cutJobCalls_.status || cutJob_) return;
    cutJobTask_ = spawn(MainExecutor::get(), findCutJob(shared_from_this(), std::nullopt), "[Import] cut-off jobs");
}

void ImportRun::changeCutJob(const std::function<void(CutJobNotice&)>& change) {
    if (!cutJob_) return;
    objectWillChange();
    change(*cutJob_);
}

asio::awaitable<void> ImportRun::findCutJob(std::shared_ptr<ImportRun> self, std::optional<ImportJob> held) {
    std::optional<JobJournal> found;
    try {
        auto asking = self->cutJobCalls_.status();
        const auto status = co_await std::move(asking);
        for (const auto& journal : status.cutJobs)
            if (!held || !held->targetSession || journal.session.isSameSession(*held->targetSession)) {
                found = journal;
                break;
            }
    } catch (const std::exception& e) {
        // The daemon refuses a job that would stack on a cut-off one, so the job goes on.
        Log::general().error(std::string("[Import] Cut-off jobs unknown: ") + e.what());
    }
    if (!found) {
        if (held) self->send(*held);
        co_return;
    }
    self->objectWillChange();
    // The notice starts out busy because the look follows at once. This is why settle() is called
    // directly below: settleCutJob() turns away a busy notice. Whether a job is held is read here,
    // before held is moved from.
    self->cutJob_ = CutJobNotice{*found, std::nullopt, std::nullopt, true, held.has_value()};
    self->heldJob_ = std::move(held);
    self->isPresented_ = true;
    Log::general().info("[Import] A job cut off at \"" + found->cutStep() + "\" in \"" + found->session.name +
                        "\" is waiting to be removed or kept");
    auto settling = settle(self, PanelCutJobRequest{found->jobID, PanelCutJobRequest::Action::look});
    co_await std::move(settling);
}

void ImportRun::settleCutJob(bool remove) {
    // One request at a time: isBusy is set before the spawn, so a second call made before the
    // reply ends here.
    if (!cutJob_ || cutJob_->isBusy || !cutJobCalls_.settle) return;
    changeCutJob([](CutJobNotice& n) {
        n.isBusy = true;
        n.problem.reset();
    });
    const auto action = remove ? PanelCutJobRequest::Action::remove : PanelCutJobRequest::Action::keep;
    cutJobTask_ = spawn(MainExecutor::get(), settle(shared_from_this(), {cutJob_->journal.jobID, action}),
                        "[Import] cut-off job");
}

asio::awaitable<void> ImportRun::settle(std::shared_ptr<ImportRun> self, PanelCutJobRequest request) {
    std::optional<PanelCutJobReply> reply;
    std::optional<std::string> problem;
    try {
        auto asking = self->cutJobCalls_.settle(request);
        reply = co_await std::move(asking);
    } catch (const std::exception& e) {
        problem = e.what();
    }
    // A look, a remove and a keep all end here. The held job is taken out of heldJob_ before it is
    // sent, so it cannot be started twice.
    if (reply && reply->settled) {
        self->objectWillChange();
        self->cutJob_.reset();
        if (auto held = std::exchange(self->heldJob_, std::nullopt)) self->send(*held);
        co_return;
    }
    // Not settled, or the call failed. A failure leaves the earlier reading in place and adds the
    // problem to it; if the notice was dismissed meanwhile, changeCutJob() does nothing.
    self->changeCutJob([&](CutJobNotice& n) {
        n.isBusy = false;
        if (reply) n.seen = std::move(reply);
        n.problem = std::move(problem);
    });
}

asio::awaitable<void> ImportRun::run(std::shared_ptr<ImportRun> self, ImportJob job) {
    // Capturing by reference works across the co_await because self and job are parameters kept in
    // the coroutine's frame. A run whose job was dismissed or replaced no longer matches, and its
    // outcome is dropped.
    const auto isCurrent = [&] { return self->job_ && self->job_->id == job.id; };
    try {
        auto outcome = co_await self->jobRunner_->run(job);
        if (isCurrent()) self->finish(job, std::move(outcome));
    } catch (const ImportStepError& e) {
        // Busy is no refusal: the job stays and the screen is shown. Other errors clear the job
        // and leave their message for the dialog.
        if (e.kind() != ImportStepError::Case::busy) {
            self->refuse(e.what());
        } else if (isCurrent()) {
            self->objectWillChange();
            self->isPresented_ = true;
        }
    } catch (const std::exception& e) {
        self->refuse(e.what());
    }
}

void ImportRun::finish(const ImportJob&, ImportOutcome outcome) {
    objectWillChange();
    // The progress is copied out before outcome is moved from on the next line. Likewise
    // wasStopped_ must take isStopping_ before that flag is cleared.
    progress_ = outcome.progress;
    outcome_ = std::move(outcome);
    wasStopped_ = isStopping_;
    isStopping_ = false;
    isHeld_ = false;
    const auto warnings = outcome_->warnings();
    if (!warnings.empty()) {
        std::string joined;
        for (const auto& w : warnings)
            joined += (joined.empty() ? "" : " \u00B7 ") + w;
        Log::general().info("[Import] Finished with " + std::to_string(warnings.size()) + " warning(s): " + joined);
    }
    if (activateApp_) activateApp_();
}

void ImportRun::refuse(const std::string& message) {
    objectWillChange();
    job_.reset();
    progress_.reset();
    isPresented_ = false;
    refusal_ = message;
    Log::general().info("[Import] Not started: " + message);
}

void ImportRun::stop() {
    // isStopping_ stays set until the run finishes or a new job is sent, which is what limits a
    // run to one stop.
    if (!isRunning() || isStopping_) return;
    objectWillChange();
    isStopping_ = true;
    isHeld_ = false;
    if (jobRunner_->remoteStop) jobRunner_->remoteStop();
    Log::general().info("[Import] Stop requested: stopping the step in progress");
}

void ImportRun::hold(bool held) {
    // Taking a hold needs a running job that is not stopping, while letting go is accepted
    // whenever one is held. Repeating the present state does nothing, so the runner is told of
    // changes only.
    if (held == isHeld_ || (held && (!isRunning() || isStopping_))) return;
    objectWillChange();
    isHeld_ = held;
    if (isStopping_) return; // the stop let go of the hold in the daemon
    if (jobRunner_->remoteHold) jobRunner_->remoteHold(held);
    Log::general().info(held ? "[Import] Held before the next gesture while the stop is asked"
                             : "[Import] Let go on: the job was not stopped");
}

void ImportRun::dismissForStartNew() {
    objectWillChange();
    isPresented_ = false;
    // A job held back for a cut-off one is dropped; the notice comes again with the next job.
    heldJob_.reset();
    cutJob_.reset();
    // A run still going is merely hidden. It keeps its job, so progress and outcome still reach it
    // and the screen can be presented again.
    if (isRunning()) return;
    job_.reset();
    progress_.reset();
    outcome_.reset();
}

void ImportRun::setPresented(bool presented) {
    if (isPresented_ == presented) return;
    objectWillChange();
    isPresented_ = presented;
}

void ImportRun::setRefusal(std::optional<std::string> text) {
    if (refusal_ == text) return;
    objectWillChange();
    refusal_ = std::move(text);
}

} // namespace kadro
