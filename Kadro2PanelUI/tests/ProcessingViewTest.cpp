// The processing screen's texts, progress and width rule, and the screen itself offscreen over a run
// whose remote job the test ends: nothing without a state, warnings only once finished, Stop through
// its confirmation, Start new.
#include "Kadro2PanelUI/Components/Dialog/KadroDialogModifier.h"
#include "Kadro2PanelUI/Components/Dialog/KadroDialogOverlay.h"
#include "Kadro2PanelUI/Components/Support/FadeVisibility.h"
#include "Kadro2PanelUI/Components/Support/RollingLabel.h"
#include "Kadro2PanelUI/Views/Import/ProcessingPresentation.h"
#include "Kadro2PanelUI/Views/Import/ProcessingView.h"

#include "KadroApp/KadroAppFixtures/ScriptedProToolsSession.h"

#include "KadroShared/Core/Async/OneShot.h"

#include "KadroShared/Testing/WaitUntil.h"
#include "NorviEditorEngine/Views/Motion/ReduceMotion.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <gmock/gmock.h>

#include <algorithm>

namespace kadro {
namespace {

using Presented = ProcessingPresentation;
using ShownPhase = ImportPanelState::Phase;
using ShownStatus = ImportPanelState::RowStatus;

// Row ids are the index as text ("0", "1", ...), because the size is read before the row goes in.
// `completed` is taken as given and not counted from `statuses`, so a state may hold eight done
// rows and still report one completed step.
ImportPanelState shownState(std::vector<ShownStatus> statuses, std::int64_t completed, ShownPhase phase) {
    ImportPanelState s;
    s.title = "Importing";
    for (auto status : statuses)
        s.rows.push_back({std::to_string(s.rows.size()), "Step", "", status, {}});
    s.completedCount = completed;
    s.phase = phase;
    s.doneLabel = "Import completed";
    s.errorLabel = "Import finished with errors";
    return s;
}

// With no rows both values are 0, so the empty list must not lead to a division by zero. 2 of 3 is
// 66.67 and shows as 67; 1 of 8 is exactly 12.5 and shows as 13, which pins halves going up where
// rounding to even would give 12.
TEST(ProcessingPresentationTest, PercentRoundsHalvesUpAndWidthSwitchesAtSixHundred) {
    EXPECT_EQ(Presented::percent(shownState({}, 0, ShownPhase::waiting)), 0);
    EXPECT_EQ(Presented::fraction(shownState({}, 0, ShownPhase::waiting)), 0);
    EXPECT_EQ(Presented::percent(shownState(std::vector<ShownStatus>(3, ShownStatus::done), 2, ShownPhase::active)), 67);
    EXPECT_EQ(Presented::percent(shownState(std::vector<ShownStatus>(8, ShownStatus::done), 1, ShownPhase::active)), 13);
    // A width that is not known yet counts as compact. The limit itself belongs to the wide
    // layout: 599.5 is compact, 600 is not.
    EXPECT_TRUE(Presented::isCompact(std::nullopt));
    EXPECT_TRUE(Presented::isCompact(599.5));
    EXPECT_FALSE(Presented::isCompact(600));
}

// Each row of the table feeds one state to four functions, so title, badge, band and activity are
// checked against each other for the same moment. An empty `band` or `activity` means that the
// function must return nothing, not an empty text.
TEST(ProcessingPresentationTest, TitlesBadgesStatusBandsAndActivityByPhase) {
    struct Case {
        const char* name;
        ImportPanelState state;
        bool stopping;
        const char* title;
        const char* badge;
        std::optional<Presented::Band> band;
        std::optional<std::string> activity; // beside the kind badge
    };
    // Shares its phase with the error cases; the flag set below is what must turn title and badge
    // into "Stopped" and the band into "Import stopped".
    auto stopped = shownState({ShownStatus::done, ShownStatus::skipped}, 1, ShownPhase::completedWithErrors);
    stopped.isStopped = true;
    // The completed count separates "Failed" from "Completed with errors": here it is 0 and the
    // band takes `failedLabel`, while the table's state with one done step has 1 and takes
    // `errorLabel`.
    auto failedFirst = shownState({ShownStatus::error, ShownStatus::skipped}, 0, ShownPhase::completedWithErrors);
    failedFirst.failedLabel = "Import failed";
    auto running = shownState({ShownStatus::done, ShownStatus::processing}, 1, ShownPhase::active);
    running.rows[1].title = "Import AAF";
    running.rows[1].text = "Reel 1.aaf";
    // Copied after the step got its title, so the two states differ in the row's text alone.
    // Without a text the band must also drop the separating dot: "Import AAF".
    auto runningBare = running;
    runningBare.rows[1].text.clear();
    // No row is processing and the phase is still waiting, so the band has no step to name and
    // falls back to "Processing…", while the badge goes on following the phase.
    auto flagOnly = shownState({ShownStatus::done}, 1, ShownPhase::waiting);
    flagOnly.isRunningStep = true;
    using T = Presented::Tone;
    // "stopping wins" uses the same state as "running step" with the flag turned on: the band
    // changes to "Stopping…", but title, badge and activity stay, as those functions are not given
    // the flag.
    const std::vector<Case> cases{
        {"waiting", shownState({ShownStatus::queued}, 0, ShownPhase::waiting), false, "Processing", "Preparing\u2026", std::nullopt, "Importing"},
        {"running step", running, false, "Processing", "Processing\u2026", Presented::Band{"Import AAF \u00B7 Reel 1.aaf", T::secondary, true}, "Importing"},
        {"running step without text", runningBare, false, "Processing", "Processing\u2026", Presented::Band{"Import AAF", T::secondary, true}, "Importing"},
        {"stopping wins", running, true, "Processing", "Processing\u2026", Presented::Band{"Stopping\u2026", T::secondary, true}, "Importing"},
        {"running flag alone", flagOnly, false, "Processing", "Preparing\u2026", Presented::Band{"Processing\u2026", T::secondary, false}, "Importing"},
        {"completed", shownState({ShownStatus::done}, 1, ShownPhase::completed), false, "Complete", "Complete", Presented::Band{"Import completed", T::secondary, false}, std::nullopt},
        {"errors after a done step", shownState({ShownStatus::done, ShownStatus::error}, 1, ShownPhase::completedWithErrors), false, "Completed with errors", "Completed with issues", Presented::Band{"Import finished with errors", T::red, false}, std::nullopt},
        {"failed before any step was done", failedFirst, false, "Failed", "Failed", Presented::Band{"Import failed", T::red, false}, std::nullopt},
        {"stopped", stopped, false, "Stopped", "Stopped", Presented::Band{"Import stopped", T::red, false}, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Presented::screenTitle(c.state), c.title) << c.name;
        EXPECT_EQ(Presented::badge(c.state).text, c.badge) << c.name;
        EXPECT_EQ(Presented::statusBand(c.state, c.stopping), c.band) << c.name;
        EXPECT_EQ(Presented::activity(c.state), c.activity) << c.name;
    }
    // The question is made from the first word of the title in lower case: "Importing" gives "Stop
    // importing?", and "Organizing Pro Tools session" gives "Stop organizing?" without the rest.
    EXPECT_EQ(Presented::stopDialogTitle(running), "Stop importing?");
    running.title = "Organizing Pro Tools session";
    EXPECT_EQ(Presented::stopDialogTitle(running), "Stop organizing?");
    EXPECT_EQ(Presented::kindLabel(std::nullopt), "Import");
    ImportJob job;
    job.kind = ImportJob::Kind::multiAAF;
    EXPECT_EQ(Presented::kindLabel(job), "Multi-AAF");
}

// A run of a remote job that reports one snapshot (one of two steps done) and ends when the test
// releases it.
class ProcessingViewTest : public ::testing::Test {
protected:
    // The remote calls are scripted before a test can start a job. The view is 700 wide, above the
    // limit of 600, so tests begin in the wide layout.
    ProcessingViewTest() {
        // A plain lambda that hands on the awaitable of a member coroutine. Were the lambda a
        // coroutine itself, its body would reach `this` through the closure after each suspension,
        // and the closure would have to live that long.
        runner->remoteRun = [this](ImportJob, JobRunner::ProgressCallback report) {
            return reportedThenReleased(std::move(report), runningProgress());
        };
        // Counts the request and does not end the job; the run goes on until `release` is resumed.
        // That lets a test look at the screen between the stop and the end.
        runner->remoteStop = [this] { ++stops; };
        runner->remoteHold = [this](bool held) { holds.push_back(held); };
        view.resize(700, 600);
        view.show();
    }
    // Reports `progress`, then ends when the test releases it; the fixture outlives the run.
    asio::awaitable<ImportOutcome> reportedThenReleased(JobRunner::ProgressCallback report,
                                                        JobProgress progress) {
        // Both parameters are taken by value and so live in the coroutine's frame across the
        // suspensions. The report is awaited first, so the snapshot is handed over before the run
        // can end, even if `release` was resumed early.
        co_await report(progress);
        co_return co_await release.wait();
    }
    // A job still running ends before the runner goes.
    void TearDown() override {
        // Tests that finished the run themselves have resumed `release` already, so this is a
        // second resume for them and must stay harmless. For the others it ends the run with an
        // empty outcome.
        release.resume(ImportOutcome{});
        // The coroutine uses members of the fixture, so the end has to be seen here, before the
        // destructors start.
        EXPECT_TRUE(settle([this] { return !run->isRunning(); }));
    }
    // One of two steps completed gives 50%. `endedAt` stays unset; tests make a finished snapshot
    // from this by completing `steps[1]` and setting that date.
    static JobProgress runningProgress() {
        JobProgress p;
        JobProgress::Step a, b;
        a.id = "a";
        a.state = JobProgress::StepState::completed;
        b.id = "b";
        b.state = JobProgress::StepState::running;
        p.steps = {a, b};
        return p;
    }
    // Turns the event loop until `done`, at most 10 s of real time; whether it came.
    static bool settle(const std::function<bool()>& done) {
        return kadro::testing::pumpUntil<QApplication>(done, std::chrono::seconds(10));
    }
    // Starts a job and waits until its first report shows.
    void startJob() {
        ImportJob job;
        job.id = Uuid::random();
        run->start(job);
        // The title label is null until the view has a state, which makes it the sign of the first
        // report. A failed ASSERT leaves just this helper and not the calling test, so callers
        // that go on to use the label may check it again.
        ASSERT_TRUE(settle([this] { return view.titleLabel() != nullptr; }));
    }
    // Searches the view's own children, so the dialog has to be inside the view's widget tree. The
    // screen's stop button is passed over: clicking it in place of the dialog's "Stop" would open
    // the question and not confirm it. Null until such a button exists, which is what the tests
    // wait on.
    QAbstractButton* dialogButton(const QString& text) {
        for (auto* b : view.findChildren<QAbstractButton*>())
            if (b->text() == text && b != view.stopButton()) return b;
        return nullptr;
    }

    // Declaration order matters from here on: the runner is built on `scripted`, the run on the
    // runner and the view on the run. Destruction goes the other way, so the view is gone before
    // the run it refers to.
    testing::ScriptedProToolsSession scripted;
    std::shared_ptr<JobRunner> runner = std::make_shared<JobRunner>(scripted);
    OneShot<ImportOutcome> release;
    int stops = 0;
    std::vector<bool> holds; // what the question asked of the job, in order
    int startNews = 0;
    std::shared_ptr<ImportRun> run = std::make_shared<ImportRun>(runner, [] {});
    ProcessingView view{*run, [this] { ++startNews; }};
};

// No job is started, so the view has been shown but has never had a state.
TEST_F(ProcessingViewTest, WithoutStateOnlyTheGreyShows) {
    EXPECT_EQ(view.titleLabel(), nullptr);
    EXPECT_EQ(view.stopButton(), nullptr);
    EXPECT_EQ(view.startNewButton(), nullptr);
    EXPECT_TRUE(view.findChildren<QLabel*>().isEmpty());
}

// Asks twice, declining first and confirming second, and follows what reaches the job through
// `holds` and `stops`.
TEST_F(ProcessingViewTest, StopGoesThroughTheConfirmationOnce) {
    startJob();
    ASSERT_NE(view.titleLabel(), nullptr);
    EXPECT_EQ(view.titleLabel()->text(), "Processing");
    EXPECT_EQ(view.percentLabel()->text(), "50%");
    EXPECT_FALSE(view.isCompact()); // 700 pt wide
    ASSERT_NE(view.stopButton(), nullptr);
    EXPECT_EQ(view.startNewButton(), nullptr);

    QTest::mouseClick(view.stopButton(), Qt::LeftButton);
    // The dialog is waited for by its button, as the click need not have built it by the time it
    // returns.
    ASSERT_TRUE(settle([this] { return dialogButton("Keep Running") != nullptr; }));
    EXPECT_TRUE(view.isConfirmingStop().isPresented());
    EXPECT_EQ(holds, std::vector<bool>{true}) << "the job is held while the question is up";
    EXPECT_TRUE(run->isHeld());
    QTest::mouseClick(dialogButton("Keep Running"), Qt::LeftButton);
    EXPECT_TRUE(settle([this] { return !view.isConfirmingStop().isPresented(); }));
    // Declining must leave the job alone apart from the hold: no stop is sent, and the hold is
    // taken back with `false`.
    EXPECT_EQ(stops, 0);
    EXPECT_EQ(holds, (std::vector<bool>{true, false})) << "kept running: let go on";

    // The second question holds the job anew, which adds the third entry, `true`, to `holds`.
    QTest::mouseClick(view.stopButton(), Qt::LeftButton);
    ASSERT_TRUE(settle([this] { return dialogButton("Stop") != nullptr; }));
    QTest::mouseClick(dialogButton("Stop"), Qt::LeftButton);
    // `release` has not been resumed, so the job is still running here. The button must therefore
    // vanish because the stop was accepted, not because the run ended.
    EXPECT_TRUE(settle([this] { return stops > 0 && view.stopButton() == nullptr; }));
    EXPECT_EQ(stops, 1);
    // The stop lets go of the hold in the daemon itself: no further hold is sent.
    EXPECT_EQ(holds, (std::vector<bool>{true, false, true}));
    // The last hold sent was `true`, yet the run must no longer count as held once it is stopping.
    EXPECT_FALSE(run->isHeld());
    EXPECT_TRUE(run->isStopping());
    EXPECT_EQ(view.stopButton(), nullptr); // gone once the run took the stop
}

TEST_F(ProcessingViewTest, WarningsAndStartNewAppearOnlyOnceFinished) {
    startJob();
    EXPECT_EQ(view.warningsCard(), nullptr);
    // The finished snapshot arrives with the outcome and not as a report, so the run's end and the
    // final state reach the screen together.
    auto finished = runningProgress();
    finished.steps[1].state = JobProgress::StepState::completed;
    finished.endedAt = Date::now();
    // One warning with an empty second member is enough to bring up the card checked below.
    release.resume(ImportOutcome{finished, {{"Clip gain skipped", {}}}});
    ASSERT_TRUE(settle([this] { return view.startNewButton() != nullptr; }));
    EXPECT_EQ(view.titleLabel()->text(), "Complete");
    EXPECT_EQ(view.progressBar(), nullptr);
    EXPECT_NE(view.warningsCard(), nullptr);
    EXPECT_EQ(view.stopButton(), nullptr);
    ASSERT_NE(view.startNewButton(), nullptr);
    QTest::mouseClick(view.startNewButton(), Qt::LeftButton);
    EXPECT_EQ(startNews, 1);

    view.resize(599, 600);
    // One below the limit of 600. The switch is waited for, since it may follow the resize on a
    // later turn of the event loop.
    EXPECT_TRUE(settle([this] { return view.isCompact(); }));
}

// Covers the time between a job's last report and its end, when the snapshot is finished but the
// runner still has the job.
TEST_F(ProcessingViewTest, AFinishedSnapshotOfARunningJobOffersNoStop) {
    auto finished = runningProgress();
    finished.steps[1].state = JobProgress::StepState::completed;
    finished.endedAt = Date::now();
    // Replaces the script set by the fixture's constructor, so it has to happen before `startJob`.
    // The snapshot is captured by value and copied again into the coroutine.
    runner->remoteRun = [this, finished](ImportJob, JobRunner::ProgressCallback report) {
        return reportedThenReleased(std::move(report), finished);
    };
    startJob();
    // Shows that the missing Stop button below comes from the finished snapshot: the run itself
    // would still accept a stop.
    ASSERT_TRUE(run->canStop()); // the runner still holds the job
    EXPECT_EQ(view.titleLabel()->text(), "Complete");
    EXPECT_EQ(view.stopButton(), nullptr);
    // Leaving now would leave the job to call the screen back: Start new comes once the runner lets it go.
    EXPECT_EQ(view.startNewButton(), nullptr);
    release.resume(ImportOutcome{finished, {}});
    EXPECT_TRUE(settle([this] { return view.startNewButton() != nullptr; }));
}

// Run once with Reduce Motion off and once with it on, over a job that reports nothing done, then one of
// its two steps done once the test advances it.
class ProcessingMotionTest : public ProcessingViewTest, public ::testing::WithParamInterface<bool> {
protected:
    // The base constructor has already set its script and shown the view; this replaces the
    // script. Reduce Motion is set before any job starts, so the first state already appears under
    // it.
    ProcessingMotionTest() {
        norvi::editor::ReduceMotion::set(GetParam());
        runner->remoteRun = [this](ImportJob, JobRunner::ProgressCallback report) {
            return advancedThenReleased(std::move(report));
        };
    }
    // Reports nothing done, then one step done once advanced; the fixture outlives the run.
    asio::awaitable<ImportOutcome> advancedThenReleased(JobRunner::ProgressCallback report) {
        // Moves both steps one state back: running and pending give 0 of 2, so the second report
        // is a visible change from 0% to 50%.
        auto starting = runningProgress();
        starting.steps[0].state = JobProgress::StepState::running;
        starting.steps[1].state = JobProgress::StepState::pending;
        co_await report(starting);
        co_await advance.wait();
        co_await report(runningProgress());
        co_return co_await release.wait();
    }
    // The setting is static and outlives the fixture, so it is turned off again or it would carry
    // over into the tests that follow in the process.
    ~ProcessingMotionTest() override { norvi::editor::ReduceMotion::set(false); }
    void TearDown() override {
        // Has to come before the base's part. A test that stopped early leaves the coroutine
        // waiting on `advance`, where it would never reach `release`, and the base would wait its
        // full 10 s and fail.
        advance.resume(true);
        ProcessingViewTest::TearDown();
    }
    // Destroyed before the base's members, the run among them. That is fine as long as `TearDown`
    // has seen the run end, since the coroutine waits on this object.
    OneShot<bool> advance;
};

// The first state shows its progress at once; the bar then moves on the progress motion. Once the run
// finishes, the progress row fades out while the warnings and Start new fade in. Under Reduce Motion
// all of it happens at once.
TEST_P(ProcessingMotionTest, ProgressMovesAndFinishingFades) {
    const bool reduced = GetParam();
    startJob();
    ASSERT_NE(view.progressBar(), nullptr);
    EXPECT_EQ(view.progressMotion().state(), QAbstractAnimation::Stopped) << "the first state shows at once";
    EXPECT_EQ(view.shownFraction(), 0);
    advance.resume(true);
    // Waits for any text other than "0%" and leaves the exact value to the check below, so a wrong
    // percentage shows up as a mismatch and not as a timeout.
    ASSERT_TRUE(settle([this] { return view.percentLabel() && view.percentLabel()->text() != "0%"; }));
    ASSERT_NE(view.progressBar(), nullptr);
    EXPECT_EQ(view.percentLabel()->text(), "50%");
    if (reduced) {
        EXPECT_EQ(view.progressMotion().state(), QAbstractAnimation::Stopped);
    } else {
        ASSERT_EQ(view.progressMotion().state(), QAbstractAnimation::Running);
        EXPECT_EQ(view.progressMotion().duration(), AppMotion::progress().milliseconds);
        // Real time has passed while the event loop turned, so the animation is somewhere in
        // between. Setting its time by hand to the start and then to the end makes both checks
        // independent of the machine's speed.
        view.progressMotion().setCurrentTime(0);
        EXPECT_EQ(view.shownFraction(), 0) << "the bar starts where it was";
        view.progressMotion().setCurrentTime(view.progressMotion().duration());
    }
    // Both variants meet here: the jump and the finished motion must end on the same value. The
    // bar counts in thousandths, so 0.5 is 500.
    EXPECT_EQ(view.shownFraction(), 0.5);
    EXPECT_EQ(view.progressBar()->value(), 500);
    // The percentage counts up on the structural motion: the old digits roll up and out.
    RollingText& percent = view.percentLabel()->rolling();
    if (reduced) {
        EXPECT_EQ(percent.animation().state(), QAbstractAnimation::Stopped);
    } else {
        ASSERT_EQ(percent.animation().state(), QAbstractAnimation::Running);
        EXPECT_EQ(percent.animation().duration(), AppMotion::structural().milliseconds);
        percent.animation().setCurrentTime(0);
        const auto start = percent.layers();
        // While rolling there is one layer for the old text and one for the new, in that order;
        // once the animation is at its end a single layer with "50%" remains.
        ASSERT_EQ(start.size(), 2u);
        EXPECT_EQ(start[0].text, "0%");
        EXPECT_EQ(start[0].opacity, 1);
        EXPECT_EQ(start[1].opacity, 0);
        EXPECT_GT(start[1].shift, 0) << "the new digits wait below";
        percent.animation().setCurrentTime(percent.animation().duration());
    }
    ASSERT_EQ(percent.layers().size(), 1u);
    EXPECT_EQ(percent.layers()[0].text, "50%");

    auto finished = runningProgress();
    finished.steps[1].state = JobProgress::StepState::completed;
    finished.endedAt = Date::now();
    release.resume(ImportOutcome{finished, {{"Clip gain skipped", {}}}});
    // The layout shows the widgets it was given one turn later.
    ASSERT_TRUE(settle([this] {
        const auto bars = view.findChildren<QProgressBar*>();
        return view.startNewButton() && view.startNewButton()->isVisible() &&
               std::all_of(bars.begin(), bars.end(), [](const QProgressBar* bar) { return bar->isVisible(); });
    }));
    // The accessors let go of the row as soon as the run finishes, even while its widget is still
    // fading. That is why the bar is looked up among the view's children from here on.
    EXPECT_EQ(view.progressBar(), nullptr);
    EXPECT_EQ(view.percentLabel(), nullptr);
    const auto bars = view.findChildren<QProgressBar*>();
    if (reduced) {
        EXPECT_TRUE(bars.isEmpty()) << "the row goes at once";
        EXPECT_EQ(view.progressFade(), nullptr);
        EXPECT_TRUE(view.enteringFades().empty());
        EXPECT_TRUE(view.startNewButton()->isVisible());
        EXPECT_TRUE(view.warningsCard()->isVisible());
        return;
    }
    // Exactly one bar: the leaving row must not have been joined by a newly built one.
    ASSERT_EQ(bars.size(), 1);
    ASSERT_NE(view.progressFade(), nullptr);
    auto& leaving = view.progressFade()->animation();
    ASSERT_EQ(leaving.state(), QAbstractAnimation::Running);
    EXPECT_EQ(leaving.duration(), AppMotion::structural().milliseconds);
    // Taken by hand from full level to none, as with the progress motion above; hiding the bar has
    // to follow from reaching the end.
    leaving.setCurrentTime(0);
    EXPECT_EQ(view.progressFade()->level(), 1);
    EXPECT_TRUE(bars[0]->isVisible());
    leaving.setCurrentTime(leaving.duration());
    EXPECT_EQ(view.progressFade()->level(), 0);
    EXPECT_FALSE(bars[0]->isVisible()) << "hidden once faded out";

    ASSERT_EQ(view.enteringFades().size(), 2); // the warnings and Start new
    // Each fade is driven from 0 to 1 separately, so neither check depends on how far the other
    // has run.
    for (const auto& fade : view.enteringFades()) {
        ASSERT_EQ(fade->animation().state(), QAbstractAnimation::Running);
        fade->animation().setCurrentTime(0);
        EXPECT_EQ(fade->level(), 0);
        fade->animation().setCurrentTime(fade->animation().duration());
        EXPECT_EQ(fade->level(), 1);
    }
    EXPECT_TRUE(view.startNewButton()->isVisible());
}

// `Bool()` yields false and true; the function turns them into the suffixes "animated" and
// "reduced" in the test names.
INSTANTIATE_TEST_SUITE_P(ReduceMotion, ProcessingMotionTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "reduced" : "animated"; });

} // namespace
} // namespace kadro
