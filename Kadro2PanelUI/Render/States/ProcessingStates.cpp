// The processing screen: active (compact and wide), completed with warnings, stopped, with errors; and a
// job an earlier helper cut off, holding the next one back (wide and compact).
#include "Kadro2PanelUI/Render/RenderCanvas.h"
#include "Kadro2PanelUI/Render/RenderStateRegistry.h"
#include "Kadro2PanelUI/Views/Import/ProcessingView.h"

#include "KadroApp/ProTools/LiveProToolsSession.h"

#include "KadroShared/Core/Async/OneShot.h"
#include "KadroShared/Core/Async/Ready.h"

namespace kadro {
namespace processing_states {

using State = JobProgress::StepState;

// Message and items default to none, which suits a step that went without trouble.
JobProgress::Step shownStep(const char* id, const char* title, State state, const char* detail,
                            std::optional<std::string> message = std::nullopt, std::vector<IssueItem> items = {}) {
    JobProgress::Step s;
    s.id = id;
    s.title = title;
    s.state = state;
    s.detail = detail;
    s.message = std::move(message);
    s.items = std::move(items);
    return s;
}

// One step is made for each state, so the caller's list sets the length: {completed, running,
// pending} gives three steps with ids "0" to "2", titled "Prepare session", "Import AAF" and
// "Merge stereo pairs".
JobProgress shownProgress(std::vector<State> states, bool finished, std::optional<std::string> lastMessage = {}) {
    const char* titles[] = {"Prepare session", "Import AAF", "Merge stereo pairs", "Colour and name tracks",
                            "Match template", "Reorder tracks"};
    const char* details[] = {"Checking Pro Tools", "Session data from Reel 1.aaf", "12 pairs", "48 tracks",
                             "Template: Post Template", "By category"};
    JobProgress p;
    for (std::size_t i = 0; i < states.size(); ++i) {
        std::optional<std::string> message;
        std::vector<IssueItem> items;
        // Each skipped step carries a message: `lastMessage` when the caller gives one, otherwise
        // the user's stop.
        if (states[i] == State::skipped) message = lastMessage.value_or("Stopped by the user");
        if (states[i] == State::failed) {
            message = "3 clips could not be moved";
            // Three items, to agree with the "3 clips" in the message. The last has only its first
            // value, so the list is also drawn with the optional ones absent.
            items = {{"DX 1", "A012_C003", "01:00:12:04"}, {"DX 2", "A012_C007", "01:02:40:11"}, {"FX 4", std::nullopt, std::nullopt}};
        }
        // The modulo keeps both lookups inside their six entries; a seventh state would get id "6"
        // and the title "Prepare session" again.
        p.steps.push_back(shownStep(std::to_string(i).c_str(), titles[i % 6], states[i], details[i % 6], message, items));
    }
    // Without an end time the progress stands for a job still under way.
    if (finished) p.endedAt = Date::now();
    return p;
}

// Reports `progress`, then waits for `release`, which outlives the run.
asio::awaitable<ImportOutcome> shownRemoteRun(JobRunner::ProgressCallback report, JobProgress progress,
                                              OneShot<ImportOutcome>& release) {
    // The report comes first, so the run has its steps to show while it is held at the wait.
    co_await report(progress);
    co_return co_await release.wait();
}

// A run whose daemon reports `progress`, is asked to stop when `stopping`, and then ends with `outcome`,
// or keeps running without one.
struct ShownRun {
    // Member order matters: the runner is built from the session, and `release` is declared before
    // `run`, so that on destruction this struct lets go of the run first and the session last.
    std::shared_ptr<LiveProToolsSession> session =
        LiveProToolsSession::make(nullptr, nullptr, nullptr, LiveProToolsSession::Policy::standard());
    std::shared_ptr<JobRunner> runner = std::make_shared<JobRunner>(*session);
    OneShot<ImportOutcome> release;
    std::shared_ptr<ImportRun> run;

    ShownRun(JobProgress progress, std::optional<ImportOutcome> outcome, bool stopping = false) {
        // The callback captures `this` and passes `release` by reference, so a ShownRun must stay
        // at one address. processingScreen() makes it with make_shared and never copies it. The
        // callback has to be in place before the run starts.
        runner->remoteRun = [this, progress](ImportJob, JobRunner::ProgressCallback report) {
            return shownRemoteRun(std::move(report), progress, release);
        };
        // Asking the daemon to stop has no effect here, so a stopped run stays in its stopping
        // phase until `release` is given an outcome.
        runner->remoteStop = [] {};
        run = std::make_shared<ImportRun>(runner, [] {});
        ImportJob job;
        job.id = Uuid::random();
        job.targetSession = ProToolsSessionIdentity{"Reel 1 Mix", "/Sessions/Reel 1 Mix.ptx"};
        run->start(job);
        // Lets the started run report its progress and reach the wait before it is stopped or
        // released.
        pumpEvents(50);
        // The stop goes before the outcome, so the outcome reaches a run already asked to stop.
        // With no outcome the run stays at the wait, still active or still stopping.
        if (stopping) run->stop();
        if (outcome) release.resume(*outcome);
        pumpEvents(20);
    }
    // A job still running ends before its runner goes.
    ~ShownRun() {
        // The waiting coroutine refers to `release`, a member, so it has to be resumed and given
        // time to finish here, before the members are destroyed.
        release.resume(ImportOutcome{});
        pumpEvents(5);
    }
};

std::unique_ptr<QWidget> processingScreen(QSize size, JobProgress progress, std::optional<ImportOutcome> outcome,
                                          bool stopping = false) {
    auto sheet = std::make_unique<QWidget>();
    sheet->resize(size);
    // The constructor has pumped the run to its wanted phase by the time it returns, so the view
    // is built over a settled run. The sheet keeps the run, which the view is given by reference.
    auto& shown = keepWith(*sheet, std::make_shared<ShownRun>(std::move(progress), std::move(outcome), stopping));
    auto* view = new ProcessingView(*shown.run, [] {}, sheet.get());
    // The sheet has no layout, so the view is sized by hand to fill it.
    view->resize(size);
    return sheet;
}

// A job into "Reel 1 Mix" cut off while it merged a pair, what it left, and a new import waiting for the choice.
std::unique_ptr<QWidget> cutJobScreen(QSize size) {
    auto sheet = std::make_unique<QWidget>();
    sheet->resize(size);
    ImportJob held;
    held.id = Uuid::random();
    held.targetSession = ProToolsSessionIdentity{"Reel 1 Mix", "/Sessions/Reel 1 Mix.ptx"};
    auto journal = JobJournal::of(held, 6, std::vector<std::string>{"Dialogue", "Music"}, Date::now());
    // Tracks are noted after the step that made them has begun: three under "Preparing tracks",
    // then the merged one under "Combining stereo", the last step the journal knows.
    journal.beginStep("Preparing tracks", 1);
    for (const auto* name : {"Sync Dialogue 1_L", "Sync Dialogue 1_R", "Hard effects"})
        journal.noteMade(name);
    journal.beginStep("Combining stereo", 3);
    journal.noteMade("Sync Dialogue 1_stereo_merge");
    PanelJobStatus status;
    status.cutJobs = {journal};
    PanelCutJobReply seen;
    // The same four names the journal notes as made, so nothing the cut job created has gone
    // missing since.
    seen.left = {{"Sync Dialogue 1_L", 0}, {"Sync Dialogue 1_R", 1}, {"Hard effects", 14}, {"Sync Dialogue 1_stereo_merge", 3}};
    // The same chain as in ShownRun, without a remote run or a release: the cut job holds the
    // import back, so there is no progress to script.
    struct ShownCutJob {
        std::shared_ptr<LiveProToolsSession> session =
            LiveProToolsSession::make(nullptr, nullptr, nullptr, LiveProToolsSession::Policy::standard());
        std::shared_ptr<JobRunner> runner = std::make_shared<JobRunner>(*session);
        std::shared_ptr<ImportRun> run = std::make_shared<ImportRun>(runner, [] {});
    };
    auto& shown = keepWith(*sheet, std::make_shared<ShownCutJob>());
    // Set before start(), so the run can learn of the cut job when it begins. The lambdas capture
    // by value because `status` and `seen` are locals, gone once this function returns. The second
    // gives the same reply whatever the request.
    shown.run->setCutJobCalls({[status] { return ready(status); }, [seen](PanelCutJobRequest) { return ready(seen); }});
    shown.run->start(held);
    // Gives the prepared answers time to reach the run before the view is built.
    pumpEvents(20);
    auto* view = new ProcessingView(*shown.run, [] {}, sheet.get());
    view->resize(size);
    return sheet;
}

const RenderStateGroup states{
    {"processing-cut-job-wide", [] { return cutJobScreen({760, 640}); }},
    {"processing-cut-job-compact", [] { return cutJobScreen({460, 720}); }},
    {"processing-active-compact",
     [] {
         // The progress has no end and the outcome is nullopt, so the run stays held with its
         // third step running while the picture is taken.
         return processingScreen({460, 720}, shownProgress({State::completed, State::completed, State::running,
                                                             State::pending, State::pending, State::pending},
                                                            false),
                                  std::nullopt);
     }},
    {"processing-active-wide",
     [] {
         return processingScreen({760, 640}, shownProgress({State::completed, State::completed, State::running,
                                                             State::pending, State::pending, State::pending},
                                                            false),
                                  std::nullopt);
     }},
    {"processing-stopping-wide",
     [] {
         // Asked to stop but given no outcome, the run is caught between the request and its end.
         return processingScreen({760, 640}, shownProgress({State::completed, State::running, State::pending}, false),
                                  std::nullopt, true);
     }},
    {"processing-completed-warnings",
     [] {
         auto p = shownProgress({State::completed, State::completed, State::completed, State::completed}, true);
         // The outcome carries the same progress the run reported, so both agree on the steps. Of
         // the two warnings one lists a clip and the other has no items, which covers both forms.
         ImportOutcome o{p,
                         {{"Clip gain could not be read from 2 clips", {{"DX 1", "A012_C003", "01:00:12:04"}}},
                          {"The template track \"MX Stems\" was not in the session", {}}}};
         return processingScreen({760, 700}, p, o);
     }},
    {"processing-stopped",
     [] {
         // The two skipped steps get "Stopped by the user", and the last argument makes the run
         // really stop before its outcome arrives.
         auto p = shownProgress({State::completed, State::completed, State::skipped, State::skipped}, true);
         return processingScreen({760, 640}, p, ImportOutcome{p, {}}, true);
     }},
    {"processing-errors",
     [] {
         // The steps after the failed one are completed: this is a job that carried on past an
         // error, not one that ended at it.
         auto p = shownProgress({State::completed, State::failed, State::completed, State::completed}, true);
         return processingScreen({760, 700}, p, ImportOutcome{p, {}});
     }},
    {"processing-errors-compact",
     [] {
         auto p = shownProgress({State::completed, State::failed, State::completed, State::completed}, true);
         return processingScreen({460, 760}, p, ImportOutcome{p, {}});
     }},
};

} // namespace processing_states
} // namespace kadro
