// The import run and a job an earlier helper cut off, against a scripted daemon on a real socket: the
// notice as the panel opens, a new job into that session held back until what the cut job left is
// removed or kept, and a removal that leaves something behind saying so.
#include "DaemonClientTestSupport.h"

#include "Kadro2PanelUI/DaemonClient/KadroPanelClient.h"
#include "Kadro2PanelUI/Views/Import/ImportRun.h"

#include "KadroApp/KadroAppFixtures/ScriptedProToolsSession.h"

#include "KadroShared/Core/Protocols/KadroCommand.h"
#include "KadroShared/Core/Protocols/PanelEmpty.h"
#include "KadroShared/Testing/WaitUntil.h"

#include <gmock/gmock.h>

namespace kadro {
namespace {

using namespace kadro::testing;
using namespace std::chrono_literals;
using Action = PanelCutJobRequest::Action;

const ProToolsSessionIdentity cutJobReel{"Reel", "/Sessions/Reel/Reel.ptx"};

// A journal that breaks off in step 4 of 5. A track noted as made belongs to the step begun last,
// so the two mono tracks fall under "Preparing tracks" and the merged one under "Combining
// stereo". The notice test expects its lines grouped in the same way.
JobJournal cutOffInStereo() {
    ImportJob job;
    job.id = Uuid::random();
    job.targetSession = cutJobReel;
    auto journal = JobJournal::of(job, 5, std::vector<std::string>{"Mine"}, Date::now());
    journal.beginStep("Preparing tracks", 1);
    journal.noteMade("Dialog_L");
    journal.noteMade("Dialog_R");
    journal.beginStep("Combining stereo", 4);
    journal.noteMade("Dialog_stereo_merge");
    return journal;
}

// Waits up to 30 seconds while pumping the Qt event loop; a plain sleep would block the thread on
// which the run's state is read.
template <class F> void waitForCutJob(F done) {
    ASSERT_TRUE(kadro::testing::pumpUntil<QCoreApplication>(done, 30s));
}

// Joins a real ImportRun, JobRunner and KadroPanelClient to a scripted daemon. The answers follow
// `settled`, `left` and `stays`, and the daemon's log of received requests shows what the run
// really sent.
class ImportRunCutJob : public ::testing::Test {
protected:
    // 0x1b answers the cut job until it is settled; 0x1c looks (what `left` holds), removes (leaving
    // `stays`) or keeps; 0x03 answers a finished job at once.
    ImportRunCutJob() {
        // Created in the constructor body, when the other members exist, because the handler
        // reaches them through `this` as soon as a request arrives.
        daemon.emplace(KadroPanelClient::Configuration().paths,
                       [this](const ReceivedRequest& request, quillon::PanelDaemonRouter::Progress) {
                           return answerOf(this, request);
                       });
        // The callback holds its own shared pointer to the client, so it doesn't depend on the
        // fixture to keep it alive.
        runner->remoteRun = [client = client](ImportJob job, JobRunner::ProgressCallback progress) {
            return client->run(std::move(job), std::move(progress));
        };
        run->setCutJobCalls(
            {[c = client] { return c->request<PanelJobStatus>(KadroCommand::jobStatus, PanelEmpty{}); },
             [c = client](PanelCutJobRequest r) {
                 return c->request<PanelCutJobReply>(KadroCommand::cutJob, r);
             }});
    }
    // Closes the client while the daemon and the other members still exist; they are destroyed
    // only after this body ends.
    ~ImportRunCutJob() override { runOnMain(client->close()); }

    // An asio awaitable starts only when awaited, so the request is taken by value: the coroutine
    // keeps its own copy and a reference could dangle by then.
    static asio::awaitable<quillon::Bytes> answerOf(ImportRunCutJob* self, ReceivedRequest request) {
        co_return self->answer(request);
    }
    quillon::Bytes answer(const ReceivedRequest& request) {
        std::lock_guard lock(mutex);
        if (request.opcode.rawValue == 0x1b) {
            PanelJobStatus status;
            // Once settled, the status lists no cut job, as if nothing had ever been cut off.
            if (!settled) status.cutJobs = {journal};
            return replyOf(status);
        }
        // Opcodes other than the two cut-job ones end here, so an import run is over as soon as it
        // is sent.
        if (request.opcode.rawValue != 0x1c) return replyOf(ImportOutcome{JobProgress{}, {}});
        const auto asked = request.value<PanelCutJobRequest>();
        PanelCutJobReply reply;
        if (asked.action == Action::keep) {
            settled = reply.settled = true;
        } else if (asked.action == Action::remove) {
            reply.left = stays;
            // This list is fixed, whatever `stays` holds, so the reply to a partial removal names
            // the merged track as both removed and left.
            reply.removed = {"Dialog_L", "Dialog_R", "Dialog_stereo_merge"};
            // Removing settles the job only if nothing stays behind. With one track in `stays` the
            // reply says unsettled, and later status requests still report the cut job.
            settled = reply.settled = stays.empty();
        } else {
            reply.left = left;
        }
        return replyOf(reply);
    }

    ImportJob jobInto(const ProToolsSessionIdentity& session) const {
        ImportJob job;
        job.id = Uuid::random();
        job.targetSession = session;
        return job;
    }
    // Read from the daemon's log in the order of arrival, so the tests check what crossed the
    // socket and not what the run believes it sent.
    std::vector<Action> actionsSent() const {
        std::vector<Action> out;
        for (const auto& r : daemon->router->received(0x1c))
            out.push_back(r.value<PanelCutJobRequest>().action);
        return out;
    }
    std::size_t runsSent() const { return daemon->router->received(0x03).size(); }

    // Declared first, so it is built before the client and the daemon and destroyed after them.
    DaemonScratchRoots roots;
    std::mutex mutex;
    JobJournal journal = cutOffInStereo();
    // The clip counts 0, 1 and 2 make the notice show both wordings, "1 clip" and "2 clips", and
    // zero with the plural.
    std::vector<PanelCutJobReply::Track> left = {
        {"Dialog_L", 0}, {"Dialog_R", 1}, {"Dialog_stereo_merge", 2}};
    // What a removal fails to take away; empty means that it succeeds fully. Set it before the run
    // starts, as the handler reads it while answering.
    std::vector<PanelCutJobReply::Track> stays;
    bool settled = false;
    std::optional<ScriptedPanelDaemon> daemon;
    std::shared_ptr<KadroPanelClient> client = KadroPanelClient::make();
    ScriptedProToolsSession scripted;
    std::shared_ptr<JobRunner> runner = std::make_shared<JobRunner>(scripted);
    std::shared_ptr<ImportRun> run = std::make_shared<ImportRun>(runner, [] {});
};

TEST_F(ImportRunCutJob, TheNoticeAsThePanelOpensSaysWhereTheJobStoppedAndWhatItLeft) {
    run->lookForCutJobs();
    // The notice can exist before its look reply has come in. The line on what is left in the
    // session needs that reply, so the wait asks for both.
    waitForCutJob([&] { return run->cutJob() && run->cutJob()->seen; });
    EXPECT_TRUE(run->isPresented());
    // A reference into the run's notice, valid only until it is settled below; nothing may read it
    // after that.
    const auto& notice = *run->cutJob();
    EXPECT_TRUE(notice.canRemove());
    EXPECT_FALSE(notice.holdsJob);
    EXPECT_THAT(notice.lines(),
                ::testing::ElementsAre(
                    "The Kadro helper stopped during \u201CCombining stereo\u201D (step 4 of 5) of a job "
                    "into \u201CReel\u201D.",
                    "Preparing tracks: made \u201CDialog_L\u201D, \u201CDialog_R\u201D.",
                    "Combining stereo: made \u201CDialog_stereo_merge\u201D.",
                    "Left in the session: \u201CDialog_L\u201D (0 clips), \u201CDialog_R\u201D (1 clip), "
                    "\u201CDialog_stereo_merge\u201D (2 clips)."));
    // False keeps and true removes, as the logged actions show. No job was held, so settling sends
    // no run.
    run->settleCutJob(false);
    waitForCutJob([&] { return !run->cutJob(); });
    EXPECT_EQ(actionsSent(), (std::vector<Action>{Action::look, Action::keep}));
    EXPECT_EQ(runsSent(), 0u);
}

// A job into the cut job's session waits for the choice, then goes; one into another session goes at once.
TEST_F(ImportRunCutJob, ANewJobIntoThatSessionWaitsUntilWhatTheCutJobLeftIsRemoved) {
    run->start(jobInto({"Other", "/Sessions/Other/Other.ptx"}));
    waitForCutJob([&] { return runsSent() == 1; });
    EXPECT_FALSE(run->cutJob());
    // Lets the first run finish before the next start, so that the second job is held by the cut
    // job and not by a run still going.
    waitForCutJob([&] { return run->outcome().has_value(); });

    const auto job = jobInto(cutJobReel);
    run->start(job);
    waitForCutJob([&] { return run->cutJob() && run->cutJob()->seen; });
    EXPECT_TRUE(run->cutJob()->holdsJob);
    EXPECT_EQ(
        run->cutJob()->lines().back(),
        "Your new import into \u201CReel\u201D starts once you remove or keep what the cut-off job left.");
    // Still 1, from the job into the other session: the held job hasn't reached the daemon.
    EXPECT_EQ(runsSent(), 1u) << "the job stacked on the cut one";

    run->settleCutJob(true);
    waitForCutJob([&] { return runsSent() == 2; });
    EXPECT_FALSE(run->cutJob());
    // The id proves that the job sent after the removal is the one held back, not a new one.
    EXPECT_EQ(daemon->router->received(0x03).back().value<ImportJob>().id, job.id);
    EXPECT_EQ(actionsSent(), (std::vector<Action>{Action::look, Action::remove}));
}

TEST_F(ImportRunCutJob, ARemovalThatLeavesATrackSaysSoAndHoldsTheJobStill) {
    stays = {{"Dialog_stereo_merge", 2}};
    run->start(jobInto(cutJobReel));
    waitForCutJob([&] { return run->cutJob() && run->cutJob()->seen; });
    run->settleCutJob(true);
    // The daemon logs the removal before its reply gets back to the run, so the action count alone
    // would be too early. The cleared busy flag shows that the reply has been taken in.
    waitForCutJob([&] { return actionsSent().size() == 2 && run->cutJob() && !run->cutJob()->isBusy; });
    const auto lines = run->cutJob()->lines();
    EXPECT_THAT(lines,
                ::testing::Contains(
                    "Removed \u201CDialog_L\u201D, \u201CDialog_R\u201D, \u201CDialog_stereo_merge\u201D."));
    EXPECT_THAT(lines,
                ::testing::Contains("Left in the session: \u201CDialog_stereo_merge\u201D (2 clips)."));
    // Removal stays on offer for another try, and the held job still hasn't been sent.
    EXPECT_TRUE(run->cutJob()->canRemove());
    EXPECT_EQ(runsSent(), 0u);
}

// What Keep will finish is said: the clip on two tracks with the one it stays on, and the template copy
// that takes its track's name.
TEST(CutJobNoticeLines, NameTheClipOnTwoTracksAndTheCopyKeepNames) {
    // Filled in by hand, since lines() needs only the journal and the look reply, with no daemon
    // or run behind it.
    CutJobNotice notice;
    notice.journal.session = {"Reel", ""};
    notice.journal.steps = {JobJournal::Step{"Applying movements", 3, {}, {}, {}, {}}};
    notice.journal.stepCount = 5;
    PanelCutJobReply seen;
    seen.left = {{"Sync Dialogue 1", 1}, {"SFX.dup1", 1}};
    // The first track named keeps the clip and the second loses it, as the expected sentence
    // spells out.
    seen.doubled = {{"line", "Sync Dialogue 1", "Dialog", 48000, 72000}};
    // The copy comes first, then the track whose name it takes over.
    seen.copies = {{"SFX.dup1", "Sfx 1"}};
    notice.seen = seen;
    const auto lines = notice.lines();
    EXPECT_THAT(lines, ::testing::Contains("The clip \u201Cline\u201D lies on both \u201CSync Dialogue 1\u201D and "
                                           "\u201CDialog\u201D; Keep leaves it on \u201CSync Dialogue 1\u201D and removes "
                                           "it from \u201CDialog\u201D."));
    EXPECT_THAT(lines, ::testing::Contains("\u201CSFX.dup1\u201D holds the clips of \u201CSfx 1\u201D; Keep names it "
                                           "\u201CSfx 1\u201D and removes the emptied track."));
}

} // namespace
} // namespace kadro
