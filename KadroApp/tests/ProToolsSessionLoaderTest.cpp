// The session loader launching the stand-in through the stand-in's application registry and opening
// sessions through the live session, every wait on a manual clock.
#include "KadroApp/ProTools/ProToolsSessionError.h"
#include "KadroApp/ProTools/ProToolsSessionLoader.h"
#include "StandIns/ProTools/StandInTesting/LiveSessionFixture.h"

#include "StandIns/ProTools/Workspace/StandInWorkspace.h"

#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <asio/bind_cancellation_slot.hpp>
#include <gmock/gmock.h>

namespace kadro::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using LoadingError = ProToolsSessionError;

constexpr const char* reel2 = "/Sessions/Reel 2/Reel 2.ptx";

// Whether Pro Tools is installed or running is set through `workspace`, and whether it answers
// through `standIn`. The two are independent, so a test can have an application that runs while
// its server is stopped.
class SessionLoader : public LiveSessionFixture {
protected:
    void SetUp() override {
        LiveSessionFixture::SetUp();
        // Puts the session among the store's files without opening it, so a request to open this
        // path can succeed. A path that is not in `files`, such as Nowhere.ptx, is refused.
        standIn.host().withSessions([](standin::SessionStore& store) {
            standin::StandInSession file;
            file.name = "Reel 2";
            file.path = reel2;
            store.files[file.path] = file;
        });
    }

    std::shared_ptr<ProToolsSessionLoader> loader() {
        // Each call builds a new loader on the clock the fixture holds at that moment, so a test
        // that swaps `clock` must do so before calling this.
        return ProToolsSessionLoader::make(facadeFor(), workspace,
                                           ProToolsSessionLoader::Policy::standard(clock));
    }

    void installProTools() {
        workspace.install("com.avid.ProTools", "/Applications/Pro Tools.app",
                          standin::StandInWorkspace::serving(standIn));
    }

    // The error `work` fails with; fails the test when it succeeds or fails otherwise.
    LoadingError loadingFailure(asio::awaitable<void> work) {
        try {
            run(std::move(work));
        } catch (const LoadingError& e) {
            return e;
        }
        ADD_FAILURE() << "expected a loading error";
        // Reached only after the failure is recorded; it merely gives the caller a value to
        // compare.
        return LoadingError::noSession();
    }

    // Adds up the sleeps asked of the manual clock, so a time-out of minutes can be checked
    // without waiting for it.
    Duration slept() {
        Duration total{};
        for (auto d : clock->sleeps())
            total += d;
        return total;
    }

    ProToolsSessionLoading::Progress recorder() {
        // The callback writes to the fixture's `progress`, so it must not be used after the
        // fixture is gone.
        return [this](const std::string& text) { progress.push_back(text); };
    }

    standin::StandInWorkspace workspace;
    std::vector<std::string> progress;
};

TEST_F(SessionLoader, LaunchesProToolsAndOpensTheSession) {
    // With the server down and nothing running in the workspace, the loader has to launch the
    // application before it can open anything.
    standIn.stop();
    installProTools();
    run(loader()->open(reel2, recorder()));
    EXPECT_TRUE(standIn.isRunning());
    EXPECT_THAT(workspace.launches(), ElementsAre("/Applications/Pro Tools.app"));
    EXPECT_EQ(session().path, reel2);
    // Other waiting messages may come in between, so only the first and the last are pinned.
    ASSERT_GE(progress.size(), 2u);
    EXPECT_EQ(progress.front(), "Launching Pro Tools…");
    EXPECT_EQ(progress.back(), "Opening Reel 2.ptx…");
    EXPECT_THAT(log.messages("[Zedizove]", "ptsl"), ElementsAre("[Zedizove] Opened Reel 2.ptx"));
}

TEST_F(SessionLoader, TheOpenSessionIsNotOpenedAgain) {
    workspace.run("com.avid.ProTools");
    // The same file as `reel2` once the dots are resolved, but a different string. Comparing the
    // raw text would send a needless open request, which the checks below rule out.
    openSession([](standin::StandInSession& s) { s.path = "/Sessions/Reel 2/../Reel 2/./Reel 2.ptx"; });
    run(loader()->open(reel2, recorder()));
    EXPECT_TRUE(progress.empty());
    EXPECT_TRUE(requestsOf(ptsl::CId_OpenSession).empty());
    EXPECT_THAT(log.messages("[Zedizove]", "ptsl"),
                ElementsAre("[Zedizove] Reel 2.ptx is already the open session"));
}

TEST_F(SessionLoader, NothingInstalledFailsWithoutWaiting) {
    // The workspace has no application at all. The launch message is still reported first, and the
    // failure comes before any sleep.
    const auto error = loadingFailure(loader()->ensureReady(recorder()));
    EXPECT_EQ(error, LoadingError::proToolsNotInstalled());
    EXPECT_THAT(progress, ElementsAre("Launching Pro Tools…"));
    EXPECT_TRUE(clock->sleeps().empty());
}

TEST_F(SessionLoader, ALaunchThatFailsCountsAsNotInstalled) {
    // The text returned by the launch function is the reason it failed and ends up in the log. The
    // attempt is still recorded in `launches()`, and the caller gets the same error as when
    // nothing is installed.
    workspace.install("com.avid.ProToolsDeveloper", "/Applications/Pro Tools Dev.app",
                      [] { return std::string("damaged"); });
    EXPECT_EQ(loadingFailure(loader()->ensureReady(recorder())), LoadingError::proToolsNotInstalled());
    EXPECT_THAT(workspace.launches(), ElementsAre("/Applications/Pro Tools Dev.app"));
    EXPECT_THAT(log.messages("[Zedizove]", "ptsl"),
                ElementsAre("[Zedizove] Could not launch Pro Tools: damaged"));
}

TEST_F(SessionLoader, ProToolsThatRunsButNeverAnswersTimesOut) {
    // The application already runs, so the loader skips the launch and its message and goes
    // straight to waiting for the stopped server.
    workspace.run("com.avid.ProTools");
    standIn.stop();
    const auto error = loadingFailure(loader()->ensureReady(recorder()));
    EXPECT_EQ(error, LoadingError::proToolsDidNotStart());
    EXPECT_THAT(progress, ElementsAre("Waiting for Pro Tools to respond…"));
    // The wait gives up after 180 seconds of sleeps in total, the first of them 2 seconds long.
    EXPECT_EQ(slept(), std::chrono::seconds(180));
    EXPECT_EQ(clock->sleeps().front(), std::chrono::seconds(2));
    EXPECT_THAT(log.messages("[Zedizove]", "ptsl"), ElementsAre("[Zedizove] Pro Tools did not become ready"));
}

TEST_F(SessionLoader, ARefusedOpenFailsWithTheFileName) {
    workspace.run("com.avid.ProTools");
    openSession();
    const auto error = loadingFailure(loader()->open("/Sessions/Nowhere.ptx", recorder()));
    EXPECT_EQ(error, LoadingError::sessionDidNotOpen("Nowhere.ptx"));
    EXPECT_EQ(error.message(),
              "Pro Tools did not open Nowhere.ptx. Open it in Pro Tools and use the current session.");
    const auto lines = log.messages("[Zedizove]", "ptsl");
    ASSERT_EQ(lines.size(), 1u);
    // What follows the colon is the host's own reason, so only the start of the line is checked.
    EXPECT_TRUE(lines[0].starts_with("[Zedizove] Pro Tools refused to open Nowhere.ptx: "));
}

TEST_F(SessionLoader, ASessionThatNeverBecomesTheOpenOneTimesOut) {
    workspace.run("com.avid.ProTools");
    openSession();
    script(ptsl::CId_OpenSession, standin::ScriptedReply{}); // answered, but nothing opens
    EXPECT_EQ(loadingFailure(loader()->open(reel2, recorder())),
              LoadingError::sessionDidNotOpen("Reel 2.ptx"));
    // This wait has its own limits, 60 seconds in total with a first pause of 500 ms. The error
    // equals that of a refused open; only the log line tells the two cases apart.
    EXPECT_EQ(slept(), std::chrono::seconds(60));
    EXPECT_EQ(clock->sleeps().front(), std::chrono::milliseconds(500));
    EXPECT_THAT(log.messages("[Zedizove]", "ptsl"),
                ElementsAre("[Zedizove] Pro Tools did not switch to Reel 2.ptx"));
}

// A launch or open wait cut short by cancellation (a Stop) ends as an abort: no loading error and no
// error line of the loader's.
TEST_F(SessionLoader, AWaitCutShortByCancellationIsAnAbort) {
    workspace.run("com.avid.ProTools");
    // Sleeps on this clock park until it is advanced, and nothing here advances it, so the loader
    // stays inside its wait until the cancellation arrives.
    clock = std::make_shared<ManualClock>(ManualClock::Sleeps::waitForAdvance);
    // Runs `work` until it is parked in a sleep, cancels it there, and returns the exception it
    // ended with, or null if it finished normally.
    const auto cancelled = [&](asio::awaitable<void> work) {
        asio::cancellation_signal cancel;
        auto done = asio::co_spawn(io, std::move(work),
                                   asio::bind_cancellation_slot(cancel.slot(), asio::use_future));
        // An io_context that ran out of work stays stopped. Without the restart, run_one() would
        // return at once on the second use and the loop below would spin forever.
        io.restart();
        // Handlers run one at a time so that the signal is sent once the work is really waiting,
        // and not before it got there.
        while (clock->parkedSleeps() == 0)
            io.run_one();
        cancel.emit(asio::cancellation_type::terminal);
        // Lets the cancelled coroutine unwind completely; the future is then ready and get() does
        // not block.
        io.run();
        try {
            done.get();
        } catch (...) {
            return std::current_exception();
        }
        return std::exception_ptr{};
    };
    const auto expectAbort = [&](std::exception_ptr error, const char* what) {
        EXPECT_TRUE(isAbortFailure(error)) << what << ": " << (error ? describeFailure(error) : "no failure");
        EXPECT_THAT(log.messages("[Zedizove]", "ptsl"), IsEmpty()) << what;
    };

    standIn.stop();
    expectAbort(cancelled(loader()->ensureReady(recorder())), "launch wait");
    // Comes back on the same port, so the second half finds a server that answers and gets past
    // the readiness check to the open wait.
    standIn.start(standIn.port());
    openSession();
    // The open request is answered but no session opens, which keeps the loader waiting for the
    // switch.
    script(ptsl::CId_OpenSession, standin::ScriptedReply{});
    expectAbort(cancelled(loader()->open(reel2, recorder())), "open wait");
}

TEST(ProToolsSessionLoader, SamePathResolvesLinksAndDotsButKeepsCase) {
    ScratchFolder folder;
    const auto real = folder / "Sessions" / "Reel.ptx";
    ScratchFolder::write(real, "x");
    std::filesystem::create_directory_symlink(folder / "Sessions", folder / "Linked");
    EXPECT_TRUE(ProToolsSessionLoader::samePath(real.string(), (folder / "Linked" / "Reel.ptx").string()));
    EXPECT_TRUE(ProToolsSessionLoader::samePath(
        real.string(), (folder / "Sessions" / ".." / "Sessions" / "./Reel.ptx").string()));
    // The spelling differs only in case. The two count as different even on a file system that
    // would find the same file for both.
    EXPECT_FALSE(ProToolsSessionLoader::samePath(real.string(), (folder / "Sessions" / "reel.ptx").string()));
}

TEST(ProToolsSessionError, LoadingMessages) {
    // The detail passed in does not appear in the message the user sees.
    EXPECT_EQ(LoadingError::unreadable("bad json").message(), "Couldn't read the current Pro Tools session.");
    EXPECT_EQ(LoadingError::proToolsNotInstalled().message(), "Pro Tools is not installed on this Mac.");
    EXPECT_EQ(LoadingError::proToolsDidNotStart().message(),
              "Pro Tools did not respond. Open it and try again.");
    EXPECT_EQ(LoadingError::noSession().message(), "No session is open in Pro Tools");
}

TEST(StandInWorkspace, AnnouncesLaunchesAndQuitsUntilAnObserverIsRemoved) {
    standin::StandInWorkspace workspace;
    std::vector<WorkspaceNotice> heard;
    const auto token = workspace.addNoticeObserver([&](const WorkspaceNotice& n) { heard.push_back(n); });
    // The second argument brings the application to the front, as the next check confirms.
    const auto app = workspace.run("com.avid.ProTools", true);
    EXPECT_EQ(workspace.front(), app);
    workspace.quit(app.processIdentifier);
    EXPECT_EQ(workspace.front(), std::nullopt);
    workspace.removeNoticeObserver(token);
    // This launch comes after the observer was removed, so `heard` keeps just the two notices of
    // the first application.
    workspace.run("com.avid.ProTools");
    EXPECT_EQ(heard, (std::vector<WorkspaceNotice>{{WorkspaceNotice::Kind::launched, app},
                                                   {WorkspaceNotice::Kind::terminated, app}}));
}

} // namespace
} // namespace kadro::testing
