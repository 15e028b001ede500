// The root view's model and its screens' parts over real navigator, import run, session-data, arrangement,
// project manager and account state, with scripted trust, account service, session monitor and analysis
// services: the content switch, trust polling, the route hand-offs, ensureAnalysis, leaving and starting
// new, the run confirmation with its refusals and admission, drops and the toolbar.
#include "Kadro2PanelUI/Views/Root/PanelContentModel.h"
#include "Kadro2PanelUI/Views/Root/PanelWindowClose.h"

#include "Kadro2PanelUI/Core/Services/Project/ProjectManager.h"
#include "Kadro2PanelUI/DaemonClient/KadroPanelClient.h"
#include "Kadro2PanelUI/PanelAccess/PanelAccess.h"
#include "Kadro2PanelUI/PanelAccessViews/PanelAccountGateLeave.h"
#include "Kadro2PanelUI/Platform/PanelDefaults.h"
#include "Kadro2PanelUI/Updates/PanelUpdateStore.h"
#include "Kadro2PanelUI/Views/Import/ImportRun.h"
#include "Kadro2PanelUI/Views/MultiAAF/MultiAAFArrangeModel.h"
#include "Kadro2PanelUI/Views/Settings/SettingsPresentation.h"
#include "Kadro2PanelUI/tests/SessionAnalysisFakes.h"

#include "KadroApp/KadroAppFixtures/ScriptedProToolsSession.h"
#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Async/ManualClock.h"
#include "KadroShared/Core/Async/OneShot.h"
#include "KadroShared/Core/Async/Ready.h"
#include "KadroShared/Core/Utils/WorkerPool.h"
#include "KadroShared/Core/Managers/RecentAAFStore.h"
#include "KadroShared/Core/Managers/SessionDataStore.h"
#include "KadroShared/Testing/LogCapture.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <QSettings>

#include <asio/post.hpp>

#include <gtest/gtest.h>

namespace kadro {
namespace {

namespace fs = std::filesystem;
using namespace kadro::testing;
using namespace std::chrono_literals;
using Content = PanelContentModel::Content;
using Kind = AppRoute::Kind;

// The daemon's trust answer: none fails the question as an unreachable daemon does.
struct TrustScript {
    std::optional<bool> answer;
    // Raised before the answer is looked at, so questions that fail are counted too.
    int asked = 0;
};

// Takes the script by value as a shared pointer, so the suspended coroutine keeps it alive. The
// answer is read when the question runs, so a test can change it between two questions.
asio::awaitable<bool> answerTrust(std::shared_ptr<TrustScript> script) {
    ++script->asked;
    if (!script->answer) throw std::runtime_error("Kadro is not running");
    co_return *script->answer;
}

// The account checks, signing in and the onboarding page follow the fields below. The remaining
// calls give fixed empty answers, enough for tests that never depend on them.
class ScriptedAccountBackend final : public PanelAccountBackend {
public:
    // What both the check and signing in return; nullopt means signed out.
    std::optional<PanelAccount> account;
    std::optional<QUrl> page;
    int accountChecks = 0;
    // When set, the account check waits for it.
    std::optional<OneShot<bool>> held;

    asio::awaitable<std::optional<PanelAccount>> currentAccount() override {
        // Counted before any wait, so a test can tell that a check is in flight while it is still
        // held.
        ++accountChecks;
        if (held) {
            auto waiting = held->wait();
            co_await std::move(waiting);
        }
        // Read after the wait, so an account changed while the check was held is the one returned.
        co_return account;
    }
    asio::awaitable<std::optional<PanelAccount>> signUp(std::string, std::string, std::string, std::string,
                                                        bool) override {
        co_return std::nullopt;
    }
    asio::awaitable<PanelAccount> verifySignUpCode(std::string, std::string) override { co_return PanelAccount{}; }
    asio::awaitable<void> resendSignUpCode(std::string) override { co_return; }
    // Dereferences `account`, so a test must set it before signing in.
    asio::awaitable<PanelAccount> signIn(std::string, std::string) override { co_return *account; }
    std::optional<QUrl> passwordResetPage() const override { return std::nullopt; }
    asio::awaitable<std::optional<QUrl>> beginGoogleLogin() override { co_return std::nullopt; }
    asio::awaitable<PanelAccount> finishGoogleLogin() override { co_return PanelAccount{}; }
    asio::awaitable<void> signOut() override { co_return; }
    asio::awaitable<std::optional<QUrl>> onboardingPage() override { co_return page; }
};

class ScriptedSessions final : public ProToolsSessionObserving {
public:
    const std::optional<norvi::protools::SessionInfo>& currentSession() const override { return session_; }
    void startWatching() override {}
    void stopWatching() override {}
    void open(std::string name) {
        // The change is announced first and the session is replaced afterwards, so code that runs
        // on the announcement itself still finds the old session.
        objectWillChange();
        session_ = norvi::protools::SessionInfo{std::move(name), std::nullopt, 48000, 24};
    }

private:
    std::optional<norvi::protools::SessionInfo> session_;
};

// Lets the session-data model be built without a template to read: its track list is always empty.
class NoTemplateTracks final : public TemplateTrackListing {
public:
    asio::awaitable<std::vector<TemplateTrack>> readTracks() override { co_return std::vector<TemplateTrack>{}; }
};

class ScriptedUpdates final : public PanelUpdateFetching {
public:
    PanelUpdateResult result;
    asio::awaitable<PanelUpdateResult> latest() override { co_return result; }
};

// Each track with one clip.
Project projectWith(int audioTracks, int videoTracks = 0) {
    Project p;
    p.name = "Reel";
    for (int i = 0; i < audioTracks + videoTracks; ++i) {
        Track t;
        t.name = "T" + std::to_string(i);
        t.mediaType = i < audioTracks ? MediaType::audio : MediaType::video;
        Clip clip;
        // Clips are keyed by id in the project's map, so each needs its own. A repeated id would
        // make emplace() drop the later clip.
        clip.id = EntityID<Clip>{Uuid::random()};
        clip.name = t.name + " clip";
        clip.durationSamples = 48000;
        p.clips.emplace(clip.id, clip);
        t.clips.push_back(PlacedClip{clip.id, 0});
        p.tracks.push_back(t);
    }
    return p;
}

// A minimal readable AAF with one track and one clip. The name goes into the track name and the
// clip's mobID, so payloads of two files stay distinguishable.
morvane::AAFSessionPayload payloadOf(const std::string& name) {
    auto p = sessionNamed(name);
    p.info.durationSeconds = 4;
    p.info.timelineFPS = 25;
    morvane::AAFSessionPayload::Track t;
    t.name = name + " A1";
    morvane::AAFSessionPayload::Clip c;
    c.name = "clip";
    c.mobID = "urn:" + name;
    c.durationSamples = 48000;
    t.clips = {c};
    p.tracks = {t};
    return p;
}

// Builds one model over the members below and starts each test signed in, with no trust answer yet
// and no job. Tests steer it through the scripts and gates, and pump the main executor until the
// effect shows.
class PanelContentModelTest : public ::testing::Test {
protected:
    PanelContentModelTest() {
        // Set before the refresh at the end of the constructor, which reads it to sign the fixture
        // in.
        backend->account = PanelAccount{"u1", "editor@example.com"};
        // Jobs go to holdJob() instead of a daemon, so a started run stays running until the test
        // resumes `jobEnd`.
        runner->remoteRun = [this](ImportJob job, JobRunner::ProgressCallback) { return holdJob(this, std::move(job)); };
        PanelContentModel::Services s;
        s.client = client;
        s.navigator = navigator;
        s.importRun = importRun;
        s.sessionData = sessionData;
        s.arrangement = arrangement;
        s.projectManager = projects;
        s.sessions = sessions;
        s.settingsPresentation = presentation;
        s.recentAAFs = recents;
        // The model gets plain pointers to the account state and the update store. The fixture
        // owns both and has to keep them alive as long as the model.
        s.access = access.get();
        s.updates = updates.get();
        s.analysis.reader = reader;
        s.analysis.classifier = classifier;
        s.analysis.clock = std::make_shared<ManualClock>(); // its pauses pass at once
        // This callback and the ones below read the fixture's fields when called, not now, so a
        // test can set `sessionClock` or `templatePath` after the model is built.
        s.analysis.openSessionClock = [this] { return ready(sessionClock); };
        s.analysis.sessionData = [this] { return store.sessionData(); };
        s.templatePath = [this] { return templatePath; };
        s.haltTransport = [this] { ++halts; };
        s.clearAudioCache = [this] { ++cacheClears; };
        s.releaseAudio = [this](std::vector<fs::path> folders) { released.push_back(std::move(folders)); };
        s.clearTimelineSelection = [this] { ++selectionClears; };
        s.openURL = [this](const QUrl& url) {
            opened.push_back(url);
            return true;
        };
        // The model's own clock is the one that waits for advance(). It drives the trust polling
        // and the onboarding delay.
        s.clock = clock;
        model = PanelContentModel::make(std::move(s));
        spawn(MainExecutor::get(), access->refresh(), "account refresh"); // signed in
        // An EXPECT, because gtest's ASSERT macros return from the function and cannot be used in
        // a constructor.
        EXPECT_TRUE(kadro::testing::pumpUntil([&] { return access->account().has_value(); }));
    }

    // The job is recorded before the wait, so a test can inspect it while it runs. Resuming
    // `jobEnd` finishes it with a default outcome.
    static asio::awaitable<ImportOutcome> holdJob(PanelContentModelTest* test, ImportJob job) {
        test->jobsSent.push_back(job);
        auto wait = test->jobEnd.wait();
        co_await std::move(wait);
        co_return ImportOutcome{};
    }

    void go(AppRoute route) {
        navigator->go(std::move(route));
        // Changing the route only queues its effects. Without this wait the sheet, the analysis
        // and the settings could still reflect the route before.
        settle();
    }
    // The hand-offs run in the turn after a change.
    void settle() { ASSERT_TRUE(kadro::testing::pumpUntil([&] { return !model->hasPendingHandOffs(); })); }
    void trustWith(std::optional<bool> answer) {
        trust->answer = answer;
        model->start().retryConnection();
        // Read after retryConnection(), so the wait below needs the question to be put in a later
        // turn of the loop, which is when the count rises.
        const int asked = trust->asked;
        ASSERT_TRUE(kadro::testing::pumpUntil([&] {
            // The count rises before the answer arrives, so the client's own state is awaited as
            // well: the matching trust value, or an error when the script has no answer.
            return trust->asked > asked && (answer ? client->trusted() == answer : client->error().has_value());
        }));
    }
    // An analysis of `url` that finishes with a project.
    void analyseToTheEnd(const fs::path& url) {
        const auto name = url.filename().string();
        // The reader is asked twice per file, for the session and for the extraction, both keyed
        // by file name. Both must be known before the route starts the analysis, or it fails.
        reader->sessions[name] = payloadOf(name);
        reader->extractions[name] = payloadOf(name);
        go(AppRoute::analyzing(AnalysisSource::aaf(url)));
        ASSERT_TRUE(model->analysis().analysis());
        // Waits only for the analysis to stop running, which a failed one does too. Tests that
        // need success rely on the entries set above.
        ASSERT_TRUE(kadro::testing::pumpUntil([&] { return !model->analysis().analysis()->isRunning(); }));
    }

    // An analysed AAF's import into "Mix", running until the test ends it.
    void startRunningJob() {
        // The order matters: confirmImport() refuses without an open session, without a project
        // and while an analysis runs, so all three are settled before it.
        analyseToTheEnd("/m/a.aaf");
        sessions->open("Mix");
        go(AppRoute::sessionData());
        model->run().confirmImport();
        model->run().confirmRun();
        ASSERT_TRUE(kadro::testing::pumpUntil([&] { return importRun->isRunning(); }));
    }

    ScratchFolder folder;
    std::shared_ptr<TrustScript> trust = std::make_shared<TrustScript>();
    // The client holds its own copy of the script pointer, so an outstanding question never
    // depends on the fixture member.
    std::shared_ptr<KadroPanelClient> client =
        KadroPanelClient::make([t = trust](bool) { return answerTrust(t); });
    // Sleeps on this clock park until a test advances it. Waiting for parkedSleeps() first makes
    // sure the sleep exists before time moves, otherwise the advance could come too early.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(ManualClock::Sleeps::waitForAdvance);
    std::shared_ptr<ScriptedAccountBackend> backend = std::make_shared<ScriptedAccountBackend>();
    std::unique_ptr<PanelAccess> access = std::make_unique<PanelAccess>(
        backend,
        std::make_shared<QSettings>(QString::fromStdString((folder / "defaults.json").string()),
                                    PanelDefaults::jsonFormat()),
        std::make_shared<ManualClock>());
    std::shared_ptr<ScriptedUpdates> updateService = std::make_shared<ScriptedUpdates>();
    std::unique_ptr<PanelUpdateStore> updates =
        std::make_unique<PanelUpdateStore>(updateService, "1.0.0", std::make_shared<ManualClock>());
    std::shared_ptr<AppNavigator> navigator = std::make_shared<AppNavigator>();
    ScriptedProToolsSession scripted;
    std::shared_ptr<JobRunner> runner = std::make_shared<JobRunner>(scripted);
    OneShot<bool> jobEnd;
    std::vector<ImportJob> jobsSent;
    std::shared_ptr<ImportRun> importRun = std::make_shared<ImportRun>(runner, [] {});
    std::shared_ptr<ProjectManager> projects =
        std::make_shared<ProjectManager>([] { return CategorySettings::initial(); });
    SessionDataStore store{folder / "support"};
    NoTemplateTracks templateTracks;
    // Built with references to the project manager, the store and the template tracks. Members are
    // initialised in declaration order, so those three have to stay declared above.
    std::shared_ptr<SessionDataViewModel> sessionData =
        std::make_shared<SessionDataViewModel>(*projects, store, templateTracks, [] { return ImportSettings(); });
    std::shared_ptr<FakeAAFReader> reader = std::make_shared<FakeAAFReader>();
    std::shared_ptr<FakeClassifier> classifier = std::make_shared<FakeClassifier>();
    std::shared_ptr<MultiAAFArrangeModel> arrangement = std::make_shared<MultiAAFArrangeModel>(
        reader, [] { return noSessionStart(); }, [] { return false; }, WorkerPool::shared());
    std::shared_ptr<ScriptedSessions> sessions = std::make_shared<ScriptedSessions>();
    std::shared_ptr<SettingsPresentation> presentation = std::make_shared<SettingsPresentation>();
    std::shared_ptr<RecentAAFStore> recents = std::make_shared<RecentAAFStore>(folder / "support");
    std::optional<std::string> templatePath;
    std::optional<OpenSessionClock> sessionClock; // the open session's, when the analysis asks
    int halts = 0, cacheClears = 0, selectionClears = 0;
    // One entry per call, each with the folders let go of in that call, so the size counts calls
    // and not folders.
    std::vector<std::vector<fs::path>> released;
    std::vector<QUrl> opened;
    // Declared last so that it is destroyed first. Its destruction can still call the callbacks
    // given in the constructor, for instance to release audio into `released`, and these use the
    // members above.
    std::shared_ptr<PanelContentModel> model;

    static asio::awaitable<std::optional<std::string>> noSessionStart() { co_return std::nullopt; }
};

// MARK: - Content switch and start-up

TEST_F(PanelContentModelTest, ContentFollowsTheUpdateTheConnectionTheTrustAndTheRoute) {
    // No trust question has been answered yet, which is a state of its own and neither a failure
    // nor a refusal.
    EXPECT_EQ(model->content(), Content::connecting);
    trustWith(std::nullopt);
    EXPECT_EQ(model->content(), Content::connectionFailed);
    trustWith(false);
    EXPECT_EQ(model->content(), Content::accessibilityGate);
    trustWith(true);
    EXPECT_EQ(model->content(), Content::screen);

    // Routes that belong to the workspace open its sheet, and the panel behind shows a placeholder
    // instead of the screen.
    go(AppRoute::visualizer());
    EXPECT_TRUE(model->workspace().workflowPresented());
    EXPECT_EQ(model->content(), Content::workingInWorkspace);
    go(AppRoute::sessionData());
    EXPECT_TRUE(model->workspace().workflowPresented());
    // The sheet closed without a route change: the placeholder offers to open it again.
    go(AppRoute::processing());
    EXPECT_FALSE(model->workspace().workflowPresented());
    EXPECT_EQ(model->content(), Content::screen);

    PanelUpdate mandatory;
    mandatory.version = "9.0.0";
    // Only the mandatory flag makes the update take over the content; the checks below show it
    // outranks both a granted trust and a lost connection.
    mandatory.isMandatory = true;
    mandatory.downloadURL = QUrl("https://example.com/get");
    updateService->result = std::optional<PanelUpdate>(mandatory);
    spawn(MainExecutor::get(), updates->refresh(), "update check");
    ASSERT_TRUE(kadro::testing::pumpUntil([&] { return updates->available().has_value(); }));
    EXPECT_EQ(model->content(), Content::updateRequired); // over everything, also without a connection
    // The connection is lost again to show that the update wins over connectionFailed, not only
    // over the ordinary screen.
    trustWith(std::nullopt);
    EXPECT_EQ(model->content(), Content::updateRequired);
}

TEST_F(PanelContentModelTest, WorkspaceReadyUntilTheWorkspaceIsOpened) {
    trustWith(true);
    go(AppRoute::sessionData());
    ASSERT_TRUE(model->workspace().workflowPresented());
    // The route is still sessionData, so the sheet's state and the route now disagree. The content
    // follows the sheet and offers to open it again.
    model->workspace().setWorkflowPresented(false); // the sheet went without a route change
    EXPECT_EQ(model->content(), Content::workspaceReady);
    model->workspace().openWorkspace();
    EXPECT_EQ(model->content(), Content::workingInWorkspace);
}

TEST_F(PanelContentModelTest, TrustIsAskedAgainAQuarterSecondAfterEachAnswerUntilGranted) {
    trust->answer = false;
    auto polling = spawn(MainExecutor::get(), model->start().pollTrust(), "trust polling");
    // Both conditions are needed: the first question has been answered, and the pause after it is
    // parked. Advancing before the pause exists would leave the polling waiting.
    ASSERT_TRUE(kadro::testing::pumpUntil([&] { return trust->asked == 1 && clock->parkedSleeps() == 1; }));
    EXPECT_EQ(model->content(), Content::accessibilityGate);
    clock->advance(PanelStartModel::trustPollInterval);
    ASSERT_TRUE(kadro::testing::pumpUntil([&] { return trust->asked == 2 && clock->parkedSleeps() == 1; }));
    // Changed while the polling sleeps, so the next question, put after the advance, gets the new
    // answer.
    trust->answer = true;
    clock->advance(PanelStartModel::trustPollInterval);
    ASSERT_TRUE(kadro::testing::pumpUntil([&] { return polling.isFinished(); }));
    // One question at the start and one after each of the two advances. The third is granted, so
    // no further pause follows and the task ends by itself.
    EXPECT_EQ(trust->asked, 3);
    EXPECT_EQ(model->content(), Content::screen);
    for (auto sleep : clock->sleeps())
        EXPECT_EQ(sleep, PanelStartModel::trustPollInterval);

    // Revoked later: the content stays until the application becomes active again.
    trust->answer = false;
    EXPECT_EQ(model->content(), Content::screen);
    // Becoming active asks the daemon again, although the polling has already finished.
    model->start().applicationBecameActive();
    ASSERT_TRUE(kadro::testing::pumpUntil([&] { return model->content() == Content::accessibilityGate; }));
}

TEST_F(PanelContentModelTest, PollingEndsWhenCancelled) {
    // A failed question does not end the polling: it parks a pause just as a refusal does.
    trust->answer = std::nullopt;
    auto polling = spawn(MainExecutor::get(), model->start().pollTrust(), "trust polling");
    ASSERT_TRUE(kadro::testing::pumpUntil([&] { return clock->parkedSleeps() == 1; }));
    EXPECT_EQ(model->content(), Content::connectionFailed);
    // Cancelled in the middle of the pause. The polling has to end without the clock being
    // advanced and without asking once more.
    polling.cancel();
    ASSERT_TRUE(kadro::testing::pumpUntil([&] { return polling.isFinished(); }));
    EXPECT_EQ(trust->asked, 1);
}

// Holds the model by value so that it lives until its tasks have stopped. The flag is shared
// because this coroutine is spawned on its own and reports back through it.
asio::awaitable<void> stopTasksOf(std::shared_ptr<PanelContentModel> model, std::shared_ptr<bool> stopped) {
    auto stopping = model->stopTasks();
    co_await std::move(stopping);
    *stopped = true;
}

// The model goes before its account refresh has started: the refresh asks nothing of what the model held.
TEST_F(PanelContentModelTest, AnAccountRefreshOfAModelGoneBeforeItStartsAsksNothing) {
    const int checks = backend->accountChecks;
    model->start().startAccountRefresh();
    // No turn of the loop has run since the refresh was started, so it is still queued when the
    // model goes.
    model.reset();
    bool later = false; // posted after the refresh's start
    asio::post(MainExecutor::get(), [&later] { later = true; });
    ASSERT_TRUE(kadro::testing::pumpUntil([&] { return later; }));
    EXPECT_EQ(backend->accountChecks, checks);
}

// Stopping the tasks cancels a refresh waiting for the account service and ends with it: its answer,
// coming afterwards, changes nothing.
TEST_F(PanelContentModelTest, StoppingTheTasksEndsAnAccountRefreshInFlight) {
    // From here on the account check does not return until the test resumes it.
    backend->held.emplace();
    const int checks = backend->accountChecks;
    model->start().startAccountRefresh();
    ASSERT_TRUE(kadro::testing::pumpUntil([&] { return backend->accountChecks == checks + 1; }));
    const auto stopped = std::make_shared<bool>(false);
    spawn(MainExecutor::get(), stopTasksOf(model, stopped), "model tasks stop");
    // Stopping must finish while the account service is still silent; waiting for its answer would
    // hang here.
    ASSERT_TRUE(kadro::testing::pumpUntil([&] { return *stopped; }));
    // The late answer names another account, so that taking it over would be visible as u2 in
    // place of u1.
    backend->account = PanelAccount{"u2", "other@example.com"};
    backend->held->resume(true);
    EXPECT_EQ(access->account(), (PanelAccount{"u1", "editor@example.com"}));
}

TEST_F(PanelContentModelTest, TheWelcomeComesAfterTrustOnTheStartScreenAndHoldsPopupsUntilThePageCloses) {
    backend->page = QUrl("https://example.com/tour");
    EXPECT_FALSE(model->start().showsWelcome()); // no answer yet
    trustWith(false);
    // The welcome waits for trust: with trust refused the accessibility gate has the screen to
    // itself.
    EXPECT_FALSE(model->start().showsWelcome()); // never over the gate
    trustWith(true);
    EXPECT_TRUE(model->start().showsWelcome());
    EXPECT_FALSE(model->start().canPresentPopup());
    EXPECT_FALSE(model->start().showsToolbarExtras());

    // Starting closes the welcome at once, but the page address is fetched asynchronously, so the
    // page is awaited separately.
    model->start().startFromWelcome();
    EXPECT_FALSE(model->start().showsWelcome());
    ASSERT_TRUE(kadro::testing::pumpUntil([&] { return model->workspace().onboardingPage().has_value(); }));
    EXPECT_TRUE(model->workspace().showsOnboardingOutside());
    // The welcome is gone, yet the page it opened still holds popups and toolbar extras back until
    // it is closed.
    EXPECT_FALSE(model->start().canPresentPopup());
    EXPECT_FALSE(model->start().showsToolbarExtras());
    model->workspace().closeOnboarding();
    EXPECT_TRUE(model->start().canPresentPopup());
    EXPECT_TRUE(model->start().showsToolbarExtras());
}

TEST_F(PanelContentModelTest, SignInShowsOverThePanelOnlyWhileTheSheetIsClosed) {
    trustWith(true);
    // ask() raises the question although the fixture is already signed in, so no sign-out is
    // needed first.
    access->ask([] {});
    ASSERT_TRUE(kadro::testing::pumpUntil([&] { return access->isAskingForAccount(); }));
    EXPECT_TRUE(model->start().showsSignIn());
    go(AppRoute::visualizer());
    // Opening the workspace sheet hides the panel's own sign-in although nothing has answered the
    // question.
    EXPECT_FALSE(model->start().showsSignIn());
    go(AppRoute::start());
    model->start().dismissSignIn();
    EXPECT_FALSE(model->start().showsSignIn());
}

// MARK: - Route hand-offs

TEST_F(PanelContentModelTest, ProcessingIsEnteredWhileTheRunIsPresentedAndLeftToTheRouteBefore) {
    trustWith(true);
    go(AppRoute::sessionData());
    // Presenting the run is what moves the route. The route left behind is stored, so that leaving
    // can return to it.
    importRun->setPresented(true);
    settle();
    EXPECT_EQ(model->route().kind(), Kind::processing);
    EXPECT_EQ(model->routeBeforeProcessing(), AppRoute::sessionData());
    EXPECT_FALSE(model->workspace().workflowPresented());
    model->run().leaveProcessing();
    settle();
    EXPECT_EQ(model->route().kind(), Kind::sessionData);
    EXPECT_TRUE(model->workspace().workflowPresented());

    // Dismissed while no longer on processing: nothing happens.
    importRun->setPresented(true);
    settle();
    go(AppRoute::start());
    importRun->setPresented(false);
    settle();
    EXPECT_EQ(model->route().kind(), Kind::start);
}

TEST_F(PanelContentModelTest, ProcessingLeftWithoutAStoredRouteGoesToSessionData) {
    // Goes to processing before the run is presented, so there is no earlier screen to store and
    // leaving has to fall back to session data.
    go(AppRoute::processing());
    importRun->setPresented(true);
    settle();
    EXPECT_EQ(model->routeBeforeProcessing(), std::nullopt); // already there: nothing stored
    importRun->setPresented(false);
    settle();
    EXPECT_EQ(model->route().kind(), Kind::sessionData);
}

TEST_F(PanelContentModelTest, EnsureAnalysisKeepsAnEqualSourceAndReplacesAnother) {
    // The closed gate keeps the first analysis running for the whole test, so the busy and cancel
    // checks have something running to look at.
    reader->gates.hold("session:a.aaf");
    go(AppRoute::analyzing(AnalysisSource::aaf("/m/a.aaf")));
    const auto first = model->analysis().analysis();
    ASSERT_TRUE(first);
    // Starting an analysis halts playback and clears the audio cache once each. The counts below
    // therefore tell a new analysis from a kept one.
    EXPECT_EQ(halts, 1);
    EXPECT_EQ(cacheClears, 1);
    EXPECT_TRUE(model->analysis().showsAnalysisDialog());
    EXPECT_TRUE(model->workspace().workflowIsBusy());

    go(AppRoute::visualizer());
    EXPECT_FALSE(model->analysis().showsAnalysisDialog());
    go(AppRoute::analyzing(AnalysisSource::aaf("/m/a.aaf")));
    // Compares the pointers: returning to the same source has to keep the very same analysis, with
    // its progress, not an equal new one.
    EXPECT_EQ(model->analysis().analysis(), first);
    EXPECT_EQ(halts, 1);

    go(AppRoute::analyzing(AnalysisSource::aaf("/m/b.aaf")));
    EXPECT_NE(model->analysis().analysis(), first);
    // The test still holds the replaced analysis, so it can check that it was cancelled and not
    // merely dropped.
    EXPECT_TRUE(first->isCancelled());
    EXPECT_EQ(halts, 2);
    EXPECT_EQ(cacheClears, 2);
}

TEST_F(PanelContentModelTest, ACurrentSessionAnalysisIsKeptAndSettingsFollowItsSource) {
    reader->gates.hold("session:a.aaf");
    go(AppRoute::analyzing(AnalysisSource::proToolsSession(ZedizoveSource::currentSession())));
    const auto first = model->analysis().analysis();
    // The settings follow the source of the analysis held, and that also holds on the session-data
    // route, which names no source itself.
    EXPECT_FALSE(presentation->isFromAAF());
    go(AppRoute::sessionData());
    EXPECT_FALSE(presentation->isFromAAF());
    go(AppRoute::analyzing(AnalysisSource::proToolsSession(ZedizoveSource::currentSession())));
    EXPECT_EQ(model->analysis().analysis(), first);
    model->startNew();
    settle();
    // After starting new nothing is held, and the settings fall back to those for an AAF.
    go(AppRoute::visualizer());
    EXPECT_TRUE(presentation->isFromAAF()); // no analysis held
}

TEST_F(PanelContentModelTest, ArrangedFilesAreOpenedAndAnEmptyListKeepsTheArrangement) {
    reader->sessions["a.aaf"] = payloadOf("a");
    reader->sessions["b.aaf"] = payloadOf("b");
    go(AppRoute::arrangingMultiAAF({"/m/a.aaf", "/m/b.aaf"}));
    // Waits for both entries and for the reading status to clear, because an entry alone does not
    // mean its file has been read.
    ASSERT_TRUE(kadro::testing::pumpUntil([&] { return arrangement->arrangement().entries.size() == 2 && !arrangement->readingStatus(); }));
    EXPECT_EQ(model->workspace().leaveItems(), (PanelContentModel::LeaveItems{2, "AAF"}));
    go(AppRoute::visualizer());
    // An empty list means returning to the arrangement at hand, not replacing it, so the two
    // entries have to survive.
    go(AppRoute::arrangingMultiAAF({}));
    settle();
    EXPECT_EQ(arrangement->arrangement().entries.size(), 2u);
}

TEST_F(PanelContentModelTest, ContinuingFromAFailedAnalysisStartsNewAndFromAFinishedOneShowsTheVisualizer) {
    analyseToTheEnd("/m/a.aaf");
    // Rules out the failing path first, since continuing from a failed analysis would go to the
    // start screen instead.
    ASSERT_FALSE(model->analysis().analysis()->isFailed());
    model->analysis().continueFromAnalysis();
    settle();
    EXPECT_EQ(model->route().kind(), Kind::visualizer);

    go(AppRoute::analyzing(AnalysisSource::aaf("/m/missing.aaf"))); // the reader knows no such file
    ASSERT_TRUE(kadro::testing::pumpUntil([&] { return model->analysis().analysis()->isFailed(); }));
    model->analysis().continueFromAnalysis();
    settle();
    EXPECT_EQ(model->route().kind(), Kind::start);
    EXPECT_EQ(model->analysis().analysis(), nullptr);
}

TEST_F(PanelContentModelTest, VisualizerCallbacks) {
    LogCapture log;
    analyseToTheEnd("/m/a.aaf");
    go(AppRoute::visualizer());
    // Keyboard shortcuts are on only while nothing is above the visualizer. The workspace's
    // settings flag and the separate settings presentation each switch them off on their own.
    EXPECT_TRUE(model->workspace().keysEnabled());
    model->workspace().setSettingsPresented(true);
    EXPECT_FALSE(model->workspace().keysEnabled());
    model->workspace().setSettingsPresented(false);
    presentation->setPresented(true);
    EXPECT_FALSE(model->workspace().keysEnabled());
    presentation->setPresented(false);

    ASSERT_TRUE(projects->canShowOriginal());
    model->analysis().toggleOriginal();
    EXPECT_TRUE(projects->isShowingOriginal());
    // The selection is cleared on the switch between the edited and the original project, as the
    // timeline then shows other content.
    EXPECT_EQ(selectionClears, 1);
    EXPECT_FALSE(model->analysis().offersPreviousFromVisualizer()); // one AAF

    model->analysis().showSource();
    settle();
    EXPECT_EQ(model->route(), AppRoute::analyzing(AnalysisSource::aaf("/m/a.aaf")));
    EXPECT_TRUE(model->analysis().showsAnalysisDialog());
    go(AppRoute::visualizer());
    model->analysis().nextFromVisualizer();
    settle();
    // Moving on to session data also leaves the original view, so the next step works on the
    // edited project.
    EXPECT_FALSE(projects->isShowingOriginal());
    EXPECT_EQ(sessionData->mode(), SessionDataViewModel::Mode::importAAF);
    EXPECT_EQ(model->route().kind(), Kind::sessionData);

    // Stopping logs its line and returns to the start screen even though this analysis has already
    // finished.
    model->analysis().stopAnalysis();
    settle();
    EXPECT_EQ(log.messages("[Analysis] Stopped by the user").size(), 1u);
    EXPECT_EQ(model->route().kind(), Kind::start);
}

// MARK: - Leaving

TEST_F(PanelContentModelTest, LeaveIsRefusedWhileWorkRunsAndHandedToTheAccountGateWhileItAsks) {
    reader->gates.hold("session:a.aaf");
    go(AppRoute::analyzing(AnalysisSource::aaf("/m/a.aaf")));
    // The analysis is still running behind the gate, so the request is dropped without a question.
    model->workspace().requestLeave();
    EXPECT_FALSE(model->workspace().isConfirmingLeave());
    reader->gates.open("session:a.aaf"); // fails next: the reader has no extraction
    ASSERT_TRUE(kadro::testing::pumpUntil([&] { return !model->analysis().analysis()->isRunning(); }));
    model->workspace().requestLeave();
    EXPECT_TRUE(model->workspace().isConfirmingLeave());
    model->workspace().setConfirmingLeave(false);

    int gateLeaves = 0;
    // The center is shared and outlives the test. With `receiver` as the context object the
    // connection ends with this scope, so the lambda cannot later touch the dead counter.
    QObject receiver;
    QObject::connect(&PanelAccountGateLeave::center(), &PanelAccountGateLeave::posted, &receiver,
                     [&] { ++gateLeaves; });
    access->ask([] {});
    ASSERT_TRUE(kadro::testing::pumpUntil([&] { return access->isAskingForAccount(); }));
    // While the gate asks for an account the same request goes to the gate, which has its own
    // question. The workspace must not put up a second one.
    model->workspace().requestLeave();
    EXPECT_EQ(gateLeaves, 1);
    EXPECT_FALSE(model->workspace().isConfirmingLeave());
}

TEST_F(PanelContentModelTest, LeaveItemsCountTracksOfTheProject) {
    go(AppRoute::visualizer());
    // No project is loaded yet, and the count is 0 instead of being absent.
    EXPECT_EQ(model->workspace().leaveItems(), (PanelContentModel::LeaveItems{0, "Track"}));
    projects->load(projectWith(12), projectWith(12), std::nullopt);
    EXPECT_EQ(model->workspace().leaveItems(), (PanelContentModel::LeaveItems{12, "Track"}));
}

TEST_F(PanelContentModelTest, LeavingHaltsAndResetsTheWorkButNotARunningJob) {
    ASSERT_NO_FATAL_FAILURE(startRunningJob());
    settle();
    EXPECT_EQ(model->route().kind(), Kind::processing);
    // Starting the analysis has already halted playback, so the check below counts from here and
    // not from zero.
    const int haltsBefore = halts;

    model->workspace().leave();
    settle();
    EXPECT_EQ(halts, haltsBefore + 1);
    EXPECT_EQ(model->route().kind(), Kind::start);
    EXPECT_FALSE(model->workspace().workflowPresented());
    EXPECT_EQ(model->analysis().analysis(), nullptr);
    EXPECT_FALSE(projects->project());
    EXPECT_FALSE(importRun->isPresented());
    // Leaving clears the panel's view of the work but not the job, so the workflow stays busy
    // until the job itself ends.
    EXPECT_TRUE(importRun->job()); // still running in the daemon
    EXPECT_TRUE(model->workspace().workflowIsBusy());
    jobEnd.resume(true);
    ASSERT_TRUE(kadro::testing::pumpUntil([&] { return !importRun->isRunning(); }));
    EXPECT_FALSE(model->workspace().workflowIsBusy());
}

// Closing the host window: nothing open closes at once; an open editor or a running job holds the close
// once for one question, whose keeping answer keeps the window and whose closing answer clears the
// editor or stops the job and lets the next close through.
TEST_F(PanelContentModelTest, AClosedWindowAsksOnceWhatAnOpenEditorOrARunningJobLoses) {
    using Answer = PanelWindowClose::Answer;
    PanelWindowClose close(*model);
    EXPECT_EQ(close.question(), std::nullopt);
    EXPECT_TRUE(close.mayClose()) << "the start screen closes at once";

    go(AppRoute::visualizer());
    projects->load(projectWith(12), projectWith(12), std::nullopt);
    // Asking whether the window may close is what raises the question; there is no separate call
    // for it.
    EXPECT_FALSE(close.mayClose());
    ASSERT_TRUE(close.asked());
    EXPECT_EQ(close.asked()->title, PanelWindowClose::editorTitle);
    EXPECT_EQ(close.asked()->message,
              "This clears the 12 tracks shown in the editor. Your Pro Tools session isn't touched.");
    EXPECT_FALSE(close.mayClose()) << "a second click while the question is up";
    // The return value tells the caller whether to close the window now, so keeping it gives false
    // and closing gives true.
    EXPECT_FALSE(close.answer(Answer::keepOpen));
    EXPECT_TRUE(model->workspace().workflowPresented());
    // Answering uses the question up, so the next attempt asks afresh and is not waved through.
    EXPECT_FALSE(close.mayClose()) << "asked again after keeping the window";
    EXPECT_TRUE(close.answer(Answer::close));
    settle();
    EXPECT_FALSE(model->workspace().workflowPresented());
    EXPECT_FALSE(projects->project());
    EXPECT_TRUE(close.mayClose());

    int stops = 0;
    std::vector<bool> holds;
    // Both hooks are recorded so that the test sees what the run would send to the daemon: how
    // often it stops, and in which order it holds and lets go.
    runner->remoteStop = [&] { ++stops; };
    runner->remoteHold = [&](bool held) { holds.push_back(held); };
    ASSERT_NO_FATAL_FAILURE(startRunningJob());
    EXPECT_FALSE(close.mayClose());
    ASSERT_TRUE(close.asked());
    EXPECT_EQ(close.asked()->title, PanelWindowClose::jobTitle);
    EXPECT_TRUE(importRun->isHeld()) << "the job waits while the question is up";
    EXPECT_FALSE(close.answer(Answer::keepOpen));
    EXPECT_FALSE(importRun->isHeld());
    // One hold when the question came up and one release when the window was kept; nothing else
    // may have been sent.
    EXPECT_EQ(holds, (std::vector{true, false}));
    EXPECT_FALSE(close.mayClose());
    EXPECT_EQ(close.asked()->choices.front().label, PanelWindowClose::stopAndClose);
    EXPECT_TRUE(close.answer(Answer::close));
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(importRun->isStopping());
    // The job has not ended yet, but it is already stopping, so there is nothing left to ask
    // about.
    EXPECT_TRUE(close.mayClose());
    jobEnd.resume(true);
    ASSERT_TRUE(kadro::testing::pumpUntil([&] { return !importRun->isRunning(); }));
}

// An analysis's extracted audio, in a folder named for the AAF.
morvane::AAFSessionPayload extractedPayloadOf(const std::string& name) {
    auto payload = payloadOf(name);
    // The folder holding the clip is what gets released: for "a.aaf" the path ends in
    // a.aaf/clip.wav and the released folder in Kadro-ImportTemp/a.aaf.
    payload.tracks[0].clips[0].extractedEssencePath = "/tmp/Kadro-ImportTemp/" + name + "/clip.wav";
    return payload;
}

// The audio is let go of once nothing may play it: the analysis replaced, its job ended, Start new, the
// panel closed; while the job runs it is kept.
TEST_F(PanelContentModelTest, TheAnalysisAudioIsLetGoOfOnceNothingPlaysIt) {
    // Not analyseToTheEnd(), because that would register an extraction without a clip path and
    // there would be no audio to hold or release.
    const auto analyse = [this](const std::string& name) {
        reader->sessions[name] = payloadOf(name);
        reader->extractions[name] = extractedPayloadOf(name);
        go(AppRoute::analyzing(AnalysisSource::aaf("/m/" + name)));
        ASSERT_TRUE(kadro::testing::pumpUntil([&] { return !model->analysis().analysis()->isRunning(); }));
        settle();
    };
    const auto folderOf = [](const std::string& name) { return fs::path("/tmp/Kadro-ImportTemp") / name; };
    using Folders = std::vector<fs::path>;
    analyse("a.aaf");
    EXPECT_EQ(model->heldAudio(), std::set<fs::path>{folderOf("a.aaf")});
    analyse("b.aaf");
    // Only a.aaf is let go of, because its analysis was replaced; the audio of b.aaf is now the
    // one held.
    EXPECT_EQ(released, std::vector<Folders>{{folderOf("a.aaf")}});

    sessions->open("Mix");
    go(AppRoute::sessionData());
    model->run().confirmImport();
    model->run().confirmRun();
    ASSERT_TRUE(kadro::testing::pumpUntil([&] { return importRun->isRunning(); }));
    settle();
    EXPECT_EQ(released.size(), 1u) << "the job runs";
    jobEnd.resume(true);
    // The end of the job releases the audio although the analysis is still the current one.
    ASSERT_TRUE(kadro::testing::pumpUntil([&] { return released.size() == 2; }));
    EXPECT_EQ(released[1], Folders{folderOf("b.aaf")});
    model->startNew();
    settle();

    analyse("c.aaf");
    model->startNew();
    settle();
    EXPECT_EQ(released.back(), Folders{folderOf("c.aaf")});
    analyse("d.aaf");
    // Destroying the model releases what it still holds. The callback writes to `released`, which
    // belongs to the fixture and still exists.
    model.reset();
    EXPECT_EQ(released.back(), Folders{folderOf("d.aaf")});
    // One release for each of a, b, c and d. The startNew() after the job added none, since the
    // audio of b.aaf had already gone with the job.
    EXPECT_EQ(released.size(), 4u);
}

// MARK: - Run confirmation

TEST_F(PanelContentModelTest, ConfirmImportRefusesWithTheirTexts) {
    // The refusals come in a fixed order: first no session, then no project, then an unfinished
    // analysis. Each step below removes the reason reported before it to reach the next.
    model->run().confirmImport();
    EXPECT_EQ(model->run().refusal(), PanelImportRunModel::noSessionRefusal);
    model->run().clearRefusal();
    sessions->open("Mix");
    model->run().confirmImport();
    EXPECT_EQ(model->run().refusal(), "There is no project to import.");
    reader->gates.hold("session:a.aaf");
    go(AppRoute::analyzing(AnalysisSource::aaf("/m/a.aaf")));
    // Loaded by hand while the analysis is held, otherwise the missing project would be reported
    // again instead of the running analysis.
    projects->load(projectWith(1), projectWith(1), std::nullopt);
    model->run().confirmImport();
    EXPECT_EQ(model->run().refusal(), "Wait for the analysis to finish.");
    EXPECT_EQ(model->run().runConfirmation(), std::nullopt);
    EXPECT_EQ(model->run().confirmedJob(), std::nullopt);
    EXPECT_FALSE(model->run().canRun());

    // These two reasons do not come up in the steps above, so their texts are checked directly.
    const std::pair<ImportJobBuilder::Refusal, std::string> texts[] = {
        {ImportJobBuilder::Refusal::noAAF, "The AAF of this project is no longer known. Open it again."},
        {ImportJobBuilder::Refusal::noProToolsSession, "No session is open in Pro Tools"},
    };
    for (const auto& [refusal, text] : texts)
        EXPECT_EQ(PanelImportRunModel::refusalText(refusal), text);
}

TEST_F(PanelContentModelTest, TheConfirmationDescribesTheRun) {
    struct Case {
        std::string session;
        int audio, video;
        std::optional<std::string> templatePath;
        bool templateTracks;
        std::string primary, message;
    };
    // The session name gets ".ptx" only when it lacks it, and video tracks are not counted: 12
    // audio and 2 video give "Import 12 Tracks". The template line needs both a path and the
    // option switched on, and shows the file name without folder and extension.
    const Case cases[] = {
        {"Mix", 1, 0, std::nullopt, false, "Import 1 Track", "Into Mix.ptx."},
        {"Mix.ptx", 12, 2, std::nullopt, false, "Import 12 Tracks", "Into Mix.ptx."},
        {"Mix", 3, 1, "/t/Dialog Stems.ptxt", true, "Import 3 Tracks",
         "Into Mix.ptx.\nTemplate tracks from Dialog Stems."},
        {"Mix", 2, 0, "/t/Dialog Stems.ptxt", false, "Import 2 Tracks", "Into Mix.ptx."},
    };
    // Makes the AAF known to the model; the projects loaded below replace only the tracks, not the
    // source of the job.
    analyseToTheEnd("/m/a.aaf");
    go(AppRoute::sessionData());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.primary);
        sessions->open(c.session);
        projects->load(projectWith(c.audio, c.video), projectWith(c.audio, c.video), std::nullopt);
        templatePath = c.templatePath;
        sessionData->setImportsTemplateTracks(c.templateTracks);
        EXPECT_TRUE(model->run().canRun());
        model->run().confirmImport();
        ASSERT_TRUE(model->run().runConfirmation());
        EXPECT_EQ(model->run().runConfirmation()->title, "Import into Pro Tools?");
        EXPECT_EQ(model->run().runConfirmation()->primary, c.primary);
        EXPECT_EQ(model->run().runConfirmation()->message, c.message);
        ASSERT_TRUE(model->run().confirmedJob());
        EXPECT_EQ(model->run().confirmedJob()->kind, ImportJob::Kind::singleAAF);
        // Cancelling clears the text and the job together, so neither can leak into the next case.
        model->run().cancelRun();
        EXPECT_EQ(model->run().runConfirmation(), std::nullopt);
        EXPECT_EQ(model->run().confirmedJob(), std::nullopt);
    }
    // What lands: a left/right pair the job merges counts once, an empty track it deletes not at all.
    auto merged = projectWith(3);
    const char* names[] = {"Boom_L", "Boom_R", "A2"};
    for (std::size_t i = 0; i < 3; ++i) {
        // projectWith() sets no track ids, and merging works on tracks that have to be told apart,
        // so each gets its own here.
        merged.tracks[i].id = EntityID<Track>{Uuid::random()};
        merged.tracks[i].name = names[i];
        merged.tracks[i].category = ClipCategory::speech;
    }
    // Boom_L and Boom_R merge into one track and A2, now empty, counts as none, so three tracks
    // become "Import 1 Track".
    merged.tracks[2].clips.clear();
    projects->load(merged, merged, std::nullopt);
    model->run().confirmImport();
    ASSERT_TRUE(model->run().runConfirmation());
    EXPECT_EQ(model->run().runConfirmation()->primary, "Import 1 Track");
    model->run().cancelRun();
    // Confirmations were shown and cancelled throughout; none of that may send a job.
    EXPECT_TRUE(jobsSent.empty());
}

// A project without audio clips (only video, or audio tracks left empty) is never offered as an import
// of 0 tracks: Import is off and a click says why, in the daemon's words.
TEST_F(PanelContentModelTest, NothingToImportIsSaidBeforeImport) {
    analyseToTheEnd("/m/a.aaf");
    go(AppRoute::sessionData());
    sessions->open("Mix");
    auto emptyAudio = projectWith(2, 0);
    for (auto& t : emptyAudio.tracks)
        t.clips.clear();
    // Both ways of having nothing to import: no audio track at all, and audio tracks without
    // clips. Each is loaded after an otherwise complete setup, so the project is the only reason
    // left to refuse.
    for (const auto& project : {projectWith(0, 3), emptyAudio}) {
        projects->load(project, project, std::nullopt);
        EXPECT_TRUE(model->run().holdsNothingToImport());
        EXPECT_FALSE(model->run().canRun());
        model->run().confirmImport();
        EXPECT_EQ(model->run().refusal(), "The AAF has no audio clips: there is nothing to import.");
        EXPECT_EQ(model->run().runConfirmation(), std::nullopt);
        EXPECT_EQ(model->run().confirmedJob(), std::nullopt);
        model->run().clearRefusal();
    }
    // The same session and analysis with one audio clip: importing is offered again, so the
    // refusal does not stick.
    projects->load(projectWith(1), projectWith(1), std::nullopt);
    EXPECT_FALSE(model->run().holdsNothingToImport());
    EXPECT_TRUE(model->run().canRun());
    EXPECT_TRUE(jobsSent.empty());
}

// What the check found critical is said again where the run is confirmed.
TEST_F(PanelContentModelTest, TheConfirmationNamesTheChecksCriticalIssues) {
    morvane::AAFCheckResult check;
    // One failed and one passed entry. Only the failed one may appear in the confirmation, as its
    // label and detail: "Media: 20 missing".
    check.summary = {{"media_handling", "Media", "20 missing", morvane::CheckStatus::fail, true, std::nullopt, std::nullopt},
                     {"sample_rate", "Sample rate", "48000 Hz", morvane::CheckStatus::pass, true, std::nullopt, std::nullopt}};
    reader->checks["a.aaf"] = check;
    analyseToTheEnd("/m/a.aaf");
    // The check's result is awaited separately, since the helper above waits only for the analysis
    // to stop running.
    ASSERT_TRUE(kadro::testing::pumpUntil([&] { return model->analysis().analysis()->check().has_value(); }));
    sessions->open("Mix");
    projects->load(projectWith(2, 0), projectWith(2, 0), std::nullopt);
    go(AppRoute::sessionData());
    model->run().confirmImport();
    ASSERT_TRUE(model->run().runConfirmation());
    EXPECT_EQ(model->run().runConfirmation()->message,
              "Into Mix.ptx.\nThe AAF check found a critical issue (Media: 20 missing).");
}

// An AAF whose first clip lands before the session start: the job would refuse it at its first step, so
// the confirmation says so, with the option that places it, and offers no import; a mapped start leaves
// nothing to say and the import is offered again.
TEST_F(PanelContentModelTest, TheConfirmationOffersNoImportWhoseFirstClipWouldLandBeforeTheSessionStart) {
    auto early = payloadOf("e.aaf");
    // Ten seconds before the session start of 01:00:00:00 set below, so the first clip would land
    // outside the session.
    early.info.timecodeStart = "00:59:50:00";
    early.metadata.tier1.emplace();
    early.metadata.tier1->firstClip = "00:59:50:00";
    reader->sessions["e.aaf"] = reader->extractions["e.aaf"] = early;
    // Set before the route changes, because the analysis asks for the session's clock while it
    // runs.
    sessionClock = OpenSessionClock{FrameRate::orDefault(25, false), "01:00:00:00"};
    // Goes to the route directly, as analyseToTheEnd() would overwrite the prepared payload with a
    // plain one.
    go(AppRoute::analyzing(AnalysisSource::aaf("/m/e.aaf")));
    ASSERT_TRUE(kadro::testing::pumpUntil([&] {
        return !model->analysis().analysis()->isRunning() && model->analysis().analysis()->sessionClock();
    }));
    sessions->open("Mix");
    go(AppRoute::sessionData());
    model->run().confirmImport();
    ASSERT_TRUE(model->run().runConfirmation());
    EXPECT_EQ(
        model->run().runConfirmation()->message,
        "Into Mix.ptx.\nThe AAF\u2019s first clip (00:59:50:00) would land before the session start "
        "(01:00:00:00), so the import would fail. Choose \u201cMap start timecode to\u201d under Timecode "
        "Mapping to place it at a start of your choosing.\nImport is off until \u201cMap start timecode "
        "to\u201d is chosen.");
    EXPECT_FALSE(model->run().runConfirmation()->canConfirm);
    EXPECT_EQ(model->run().runConfirmation()->primary, "Import 1 Track");
    // The sheet is shown to explain the problem, but no job is kept behind it. That is why
    // confirming below has nothing to start.
    EXPECT_EQ(model->run().confirmedJob(), std::nullopt);
    model->run().confirmRun(); // Return on the sheet: nothing starts and the sheet stays
    settle();
    EXPECT_TRUE(model->run().runConfirmation());
    EXPECT_FALSE(importRun->isRunning());
    model->run().cancelRun();

    // Choosing the mapping does not touch a confirmation already built, so the test cancels first
    // and asks for a new one afterwards.
    sessionData->update([](SessionData d) {
        d.timecodeMapping = SessionData::TimecodeMapping::mapStartTimecode;
        return d;
    });
    model->run().confirmImport();
    ASSERT_TRUE(model->run().runConfirmation());
    EXPECT_EQ(model->run().runConfirmation()->message, "Into Mix.ptx.");
    EXPECT_TRUE(model->run().runConfirmation()->canConfirm);
    ASSERT_TRUE(model->run().confirmedJob());
    model->run().confirmRun();
    ASSERT_TRUE(kadro::testing::pumpUntil([&] { return jobsSent.size() == 1; }));
    EXPECT_EQ(model->run().runConfirmation(), std::nullopt);
    jobEnd.resume(true);
    ASSERT_TRUE(kadro::testing::pumpUntil([&] { return !importRun->isRunning(); }));
}

TEST_F(PanelContentModelTest, AnOrganizeRunOfTheOpenSession) {
    sessions->open("Mix");
    go(AppRoute::analyzing(AnalysisSource::proToolsSession(ZedizoveSource::currentSession())));
    ASSERT_TRUE(kadro::testing::pumpUntil([&] { return !model->analysis().analysis()->isRunning(); }));
    // The loader-less analysis fails; the run's texts are read from a held organize analysis only.
    EXPECT_EQ(model->run().sessionDataActionTitle(), "Zedizove");
    // Organizing works on the session open in Pro Tools, so the request carries no AAF paths and
    // demands an open session.
    EXPECT_EQ(model->run().importRequest().kind, ImportJob::Kind::zedizove);
    EXPECT_TRUE(model->run().importRequest().aafPaths.empty());
    EXPECT_TRUE(model->run().importRequest().requiresOpenSession);
}

TEST_F(PanelContentModelTest, ConfirmingStartsTheRunOnceAndARunningJobIsBroughtBack) {
    analyseToTheEnd("/m/a.aaf");
    sessions->open("Mix");
    go(AppRoute::sessionData());
    model->run().confirmRun(); // no confirmation: nothing
    EXPECT_TRUE(jobsSent.empty());
    model->run().confirmImport();
    // Copied now, because confirming clears the confirmed job and the id is compared afterwards.
    const auto job = *model->run().confirmedJob();
    model->run().confirmRun();
    // The first call has used the confirmation up, so a double press cannot send a second job.
    model->run().confirmRun();
    ASSERT_TRUE(kadro::testing::pumpUntil([&] { return jobsSent.size() == 1; }));
    EXPECT_EQ(jobsSent[0].id, job.id);
    settle();
    EXPECT_EQ(model->route().kind(), Kind::processing);

    // Leaving the processing screen does not end the job, which is still waiting on `jobEnd`.
    model->run().leaveProcessing();
    settle();
    EXPECT_EQ(model->route().kind(), Kind::sessionData);
    // With a job already running the same button brings its screen back instead of asking again,
    // so the number of jobs sent stays 1.
    model->run().confirmImport(); // the job still runs: its processing screen comes back
    settle();
    EXPECT_EQ(model->run().runConfirmation(), std::nullopt);
    EXPECT_EQ(model->route().kind(), Kind::processing);
    EXPECT_EQ(jobsSent.size(), 1u);
    jobEnd.resume(true);
    ASSERT_TRUE(kadro::testing::pumpUntil([&] { return !importRun->isRunning(); }));
}

TEST_F(PanelContentModelTest, ASignedOutUserSignsInBeforeTheRunStarts) {
    backend->account.reset();
    // Clearing the backend's account is not enough: the account state keeps its last answer until
    // it is refreshed.
    spawn(MainExecutor::get(), access->refresh(), "account refresh");
    ASSERT_TRUE(kadro::testing::pumpUntil([&] { return !access->account(); }));
    analyseToTheEnd("/m/a.aaf");
    sessions->open("Mix");
    go(AppRoute::sessionData());
    model->run().confirmImport();
    model->run().confirmRun();
    settle();
    EXPECT_TRUE(jobsSent.empty());
    // The confirmation is used up although nothing was sent. The job now waits as the account
    // state's pending task.
    EXPECT_EQ(model->run().confirmedJob(), std::nullopt);
    ASSERT_TRUE(kadro::testing::pumpUntil([&] { return access->isAskingForAccount(); }));
    EXPECT_EQ(access->pendingTaskName(), "Import");

    // Set before signing in, because the scripted backend returns this value and has nothing to
    // give without it.
    backend->account = PanelAccount{"u1", "editor@example.com"};
    spawn(MainExecutor::get(), access->signIn("editor@example.com", "secret"), "sign in");
    // No second confirmation is made: signing in runs the pending import by itself.
    ASSERT_TRUE(kadro::testing::pumpUntil([&] { return jobsSent.size() == 1; }));
    jobEnd.resume(true);
    ASSERT_TRUE(kadro::testing::pumpUntil([&] { return !importRun->isRunning(); }));
}

// MARK: - Drops and toolbar

TEST_F(PanelContentModelTest, DropsAreTakenOnTheStartScreenOnceTrusted) {
    // The extension is in capitals on purpose; a drop has to recognise an AAF whatever its case.
    const std::vector<fs::path> one = {"/m/A.AAF"};
    EXPECT_FALSE(model->start().drop(one)); // no answer yet
    trustWith(false);
    EXPECT_FALSE(model->start().drop(one));
    trustWith(true);
    // Gates are keyed by the file name as written, capitals included. Holding this one keeps the
    // analysis from finishing while the route is checked.
    reader->gates.hold("session:A.AAF");
    EXPECT_TRUE(model->start().drop(one));
    settle();
    EXPECT_EQ(model->route(), AppRoute::analyzing(AnalysisSource::aaf("/m/A.AAF")));
    EXPECT_FALSE(model->start().drop(one)); // not on the start screen

    model->startNew();
    settle();
    reader->gates.hold("session:a.aaf");
    // The session file is filtered out and the three AAFs keep their order. More than one file
    // leads to arranging, while the single file above went straight to analysis.
    EXPECT_TRUE(model->start().drop({"/m/a.aaf", "/m/s.ptx", "/m/b.aaf", "/m/c.aaf"}));
    settle();
    EXPECT_EQ(model->route(), AppRoute::arrangingMultiAAF({"/m/a.aaf", "/m/b.aaf", "/m/c.aaf"}));
    model->startNew();
    settle();
    // A drop without any AAF is still reported as taken, but it leaves the route on the start
    // screen.
    EXPECT_TRUE(model->start().drop({"/m/s.ptx"}));
    settle();
    EXPECT_EQ(model->route().kind(), Kind::start);
}

TEST_F(PanelContentModelTest, SettingsOpenOnlyOnceTrustedAndInsideTheSheetWhileItIsOpen) {
    // Without a trust answer the request is ignored and not kept for later: after trust is granted
    // it has to be made again.
    model->start().openSettings();
    EXPECT_FALSE(model->workspace().settingsPresented());
    trustWith(true);
    model->start().openSettings();
    EXPECT_TRUE(model->workspace().showsSettingsOutside());
    EXPECT_FALSE(model->workspace().showsSettingsInside());
    go(AppRoute::visualizer());
    // The settings were already open outside. The sheet opening over the panel moves them inside,
    // so they are never shown in both places.
    EXPECT_TRUE(model->workspace().showsSettingsInside());
    EXPECT_FALSE(model->workspace().showsSettingsOutside());
}

TEST_F(PanelContentModelTest, ReplayingTheOnboardingClosesTheSettingsThenShowsThePageAfterTheDelay) {
    backend->page = QUrl("https://example.com/tour");
    trustWith(true);
    model->start().openSettings();
    model->start().replayOnboarding();
    EXPECT_FALSE(model->workspace().settingsPresented());
    // The settings are closed at once and the page comes only after the pause, so the pause has to
    // be parked before the clock is moved.
    ASSERT_TRUE(kadro::testing::pumpUntil([&] { return clock->parkedSleeps() == 1; }));
    EXPECT_FALSE(model->workspace().onboardingPage());
    clock->advance(PanelStartModel::onboardingReplayDelay);
    ASSERT_TRUE(
        kadro::testing::pumpUntil([&] { return model->workspace().onboardingPage() == backend->page; }));

    model->workspace().closeOnboarding();
    // The second round has no page to show. The delay still runs, but afterwards neither the page
    // nor the settings may open.
    backend->page.reset();
    model->start().replayOnboarding();
    ASSERT_TRUE(kadro::testing::pumpUntil([&] { return clock->parkedSleeps() == 1; }));
    clock->advance(PanelStartModel::onboardingReplayDelay);
    ASSERT_TRUE(kadro::testing::pumpUntil([&] { return clock->parkedSleeps() == 0; }));
    settle();
    EXPECT_FALSE(model->workspace().onboardingPage());
    EXPECT_FALSE(model->workspace().settingsPresented());
}

TEST_F(PanelContentModelTest, OnlyHttpsDownloadAddressesAreOpened) {
    LogCapture log;
    EXPECT_TRUE(model->start().openDownload(QUrl("https://example.com/kadro.pkg")));
    EXPECT_FALSE(model->start().openDownload(QUrl("http://example.com/kadro.pkg")));
    EXPECT_FALSE(model->start().openDownload(QUrl("file:///tmp/kadro.pkg")));
    // Only the https address reached the opener. The other two were stopped before the callback,
    // not refused by it.
    EXPECT_EQ(opened, std::vector<QUrl>{QUrl("https://example.com/kadro.pkg")});
    // One line each for the http and the file address, which makes two.
    EXPECT_EQ(log.messages("[Updates] Not opening a download address that is not https").size(), 2u);
}

} // namespace
} // namespace kadro
