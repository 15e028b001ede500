// Preparing the session of a split output: the three targets, the name rules and both waits.
#include "KadroApp/Pipeline/Split/SplitSessionPreparer.h"
#include "KadroApp/KadroAppFixtures/ScriptedProToolsSession.h"
#include "KadroApp/KadroAppFixtures/TestLoop.h"

#include "KadroShared/Core/Async/Cooperative.h"
#include "KadroShared/Core/Async/ManualClock.h"
#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Testing/LogCapture.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <asio/bind_cancellation_slot.hpp>
#include <asio/cancellation_signal.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace kadro {
namespace {

using namespace std::chrono_literals;
using Failure = SplitSessionPreparer::Failure;
using Identity = ProToolsSessionIdentity;

// Notes what was asked in the test's `asked` and answers `prepared`.
asio::awaitable<ProToolsSessionIdentity>
notePreparation(std::vector<std::pair<SplitOutput, std::int64_t>>& asked, ProToolsSessionIdentity prepared,
                SplitOutput out, std::int64_t rate) {
    // `asked` is held by reference across the coroutine, so the vector has to outlive the await;
    // the other arguments are held by value.
    asked.emplace_back(std::move(out), rate);
    co_return prepared;
}

// Prepares against a scripted session that lists its calls in order, on a manual clock. By default
// the clock's sleeps end without real waiting and move its time forward, so a full 60 s time-out
// costs a test nothing.
class SplitSessionPreparerTest : public ::testing::Test {
protected:
    // Built anew on each call, so it takes whichever clock the fixture holds at that moment. Tests
    // that replace the clock have to do so before calling this.
    SplitSessionPreparer preparer() {
        return SplitSessionPreparer{session,
                                    [this](std::string path) { return openFile(std::move(path)); },
                                    ConditionWait{60s, 500ms, clock},
                                    {},
                                    {}};
    }
    // The folder and the existing path stay unset; each test adds what its target needs.
    static SplitOutput output(SplitOutput::Target target) {
        SplitOutput out;
        out.filename = "Mix";
        out.target = target;
        return out;
    }
    // Notes the path; the session then reports `afterOpen` when set.
    asio::awaitable<void> openFile(std::string path) {
        // Without `afterOpen` the session goes on reporting what it reported before, as when an
        // open call has no effect.
        opened.push_back(path);
        if (afterOpen) reported = *afterOpen;
        co_return;
    }
    Identity prepare(const SplitOutput& out) { return loop.await(preparer().prepare(out, 48000)); }
    // Only the preparer's own failure is caught; another exception leaves this method and fails
    // the test.
    Failure failureOf(const SplitOutput& out) {
        try {
            prepare(out);
        } catch (const Failure& failure) {
            return failure;
        }
        ADD_FAILURE() << "expected a failure";
        // The return value only satisfies the signature. The failure added above already marks the
        // test, even where the caller expects this very value.
        return Failure::noOpenSession();
    }

    // Runs the preparation as a step runs it until it waits on the clock, then cancels it there (a
    // Stop). The error it ended with, if any.
    std::exception_ptr stoppedWhileWaiting(const SplitOutput& out) {
        // Sleeps now park until the clock is advanced, which holds the preparation at its first
        // wait. The swap comes before preparer(), which hands the clock on.
        clock = std::make_shared<ManualClock>(ManualClock::Sleeps::waitForAdvance);
        const auto with = preparer();
        asio::cancellation_signal cancel;
        // The coroutine uses `with` and `out` by reference, so both have to live until the loop
        // below has seen it end.
        auto done = asio::co_spawn(loop.context(), cooperative(with.prepare(out, 48000)),
                                   asio::bind_cancellation_slot(cancel.slot(), asio::use_future));
        // The signal is sent only once a sleep is parked; sent earlier, it would not test a stop
        // during the wait.
        loop.runUntil([this] { return clock->parkedSleeps() > 0; });
        cancel.emit(asio::cancellation_type::terminal);
        // The loop has to run again for the cancelled coroutine to unwind. Calling get() first
        // would block the very thread that runs it.
        loop.runUntil([&done] { return testing::isReady(done); });
        try {
            done.get();
        } catch (...) {
            return std::current_exception();
        }
        // Null stands for a preparation that ended without an error.
        return nullptr;
    }

    testing::TestLoop loop;
    testing::ScriptedProToolsSession session;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    // Each identity is a name followed by the path of the session file.
    std::optional<Identity> reported = Identity{"Reel 1", "/S/Reel 1/Reel 1.ptx"};
    std::optional<Identity> afterOpen;
    std::vector<std::string> opened;

    void SetUp() override {
        // The lambda reads `reported` at each call, so a test can change the answer by assigning
        // the field. Tests that need a series of answers replace the lambda.
        session.onCurrentSession = [this] { return reported; };
    }
};

TEST_F(SplitSessionPreparerTest, CurrentSessionIsTheOpenOneWithAPath) {
    EXPECT_EQ(prepare(output(SplitOutput::Target::currentSession)), *reported);
    // A single read and nothing else: taking the current session closes and creates nothing.
    EXPECT_EQ(session.calls, std::vector<std::string>{"currentSession"});
    // No session at all and a session without a path fail alike, since the second has no file to
    // name.
    for (auto open : {std::optional<Identity>(), std::optional(Identity{"Reel 1", ""})}) {
        reported = open;
        EXPECT_EQ(failureOf(output(SplitOutput::Target::currentSession)), Failure::noOpenSession());
    }
}

TEST_F(SplitSessionPreparerTest, SessionNameIsTrimmedOfBlanksAndOneTrailingPtx) {
    // Blanks go before the ending is looked for, or the tab in "  Mix.PTX\t" would hide it. The
    // ending matches in either case and goes once, so "Mix.ptx.ptx" keeps one. The no-break and
    // the ideographic space count as blanks, a line break does not, and ".ptx" leaves an empty
    // name.
    for (const auto& [filename, name] : std::vector<std::pair<std::string, std::string>>{
             {"  Mix.PTX\t", "Mix"},
             {"Mix.ptx.ptx", "Mix.ptx"},
             {"\u00A0Mix\u3000", "Mix"},
             {"Mix\n", "Mix\n"},
             {".ptx", ""},
             {"Mix", "Mix"}})
        EXPECT_EQ(SplitSessionPreparer::sessionName(filename), name) << filename;
}

TEST_F(SplitSessionPreparerTest, NewSessionClosesTheOpenOneSavingAndWaitsForTheNewFile) {
    testing::ScratchFolder scratch;
    const auto real = scratch.path() / "real";
    std::filesystem::create_directories(real / "Mix");
    std::filesystem::create_directory_symlink(real, scratch.path() / "link");
    // Pro Tools reports the new session with its links resolved; the output names the folder by a link.
    const Identity landed{"Mix", (real / "Mix" / "Mix.ptx").string()};
    int asked = 0;
    // The first read finds the session to close, the second and third find none, as while the new
    // one is still opening, and the fourth finds it landed.
    session.onCurrentSession = [&]() -> std::optional<Identity> {
        return ++asked == 1 ? reported : asked < 4 ? std::optional<Identity>() : landed;
    };
    auto out = output(SplitOutput::Target::newSession);
    out.filename = " Mix.PTX ";
    out.folder = (scratch.path() / "link").string();
    // The landed path lies under "real" while the folder was given as "link", so the preparer has
    // to see both as the same file. It returns the identity as reported, not the path it was asked
    // for.
    EXPECT_EQ(prepare(out), landed);
    // The session is ready on the first question, so that wait adds no sleep. The creation gets
    // the trimmed name but the folder as it was spelled, link included.
    EXPECT_EQ(session.calls, (std::vector<std::string>{"currentSession", "closeSession(saving)", "isReady",
                                                       "createBlankSession(Mix, " + *out.folder + ", 48000)",
                                                       "currentSession", "currentSession", "currentSession"}));
    // Two reads without the new session cost two intervals of 500 ms; the third read finds it and
    // ends the wait.
    EXPECT_EQ(clock->sleeps(), (std::vector<Duration>{500ms, 500ms}));
}

TEST_F(SplitSessionPreparerTest, NewSessionGoesWholeToTheRemotePreparationWhenOneIsSet) {
    auto with = preparer();
    std::vector<std::pair<SplitOutput, std::int64_t>> asked;
    const Identity prepared{"Mix", "/Out/Mix/Mix.ptx"};
    // The result of the remote preparation is handed back unchanged, and the output and the sample
    // rate reach it as they were given.
    with.remotePrepare = [&asked, &prepared](SplitOutput out, std::int64_t rate) {
        return notePreparation(asked, prepared, std::move(out), rate);
    };
    auto out = output(SplitOutput::Target::newSession);
    out.folder = "/Out";
    EXPECT_EQ(loop.await(with.prepare(out, 44100)), prepared);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, out);
    EXPECT_EQ(asked[0].second, 44100);
    EXPECT_TRUE(session.calls.empty()); // nothing closed or created here
    // The folder is checked before the remote preparation is asked, so the count of questions
    // stays at one below.
    out.folder.reset();
    try {
        loop.await(with.prepare(out, 44100));
        ADD_FAILURE() << "expected a failure";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure, Failure::noFolder());
    }
    EXPECT_EQ(asked.size(), 1u);
}

TEST_F(SplitSessionPreparerTest, NewSessionThatNeverLandsFailsNamingItsFile) {
    // The first read finds no session either. For a new session this is no failure: the
    // preparation goes on and fails only when its own file does not appear.
    session.onCurrentSession = [] { return std::optional<Identity>(); };
    auto out = output(SplitOutput::Target::newSession);
    out.filename = "Mix.PTX";
    out.folder = "/Out";
    // The failure names the file with the ending as the preparer writes it, "Mix.ptx", not as it
    // was typed, "Mix.PTX".
    EXPECT_EQ(failureOf(out), Failure::sessionNotOpened("Mix.ptx"));
    Duration waited{};
    // The sum is compared rather than the number of sleeps: together they have to fill the 60 s
    // time-out exactly.
    for (auto d : clock->sleeps()) waited += d;
    EXPECT_EQ(waited, 60s);
}

TEST_F(SplitSessionPreparerTest, ProToolsNeverReadyDelaysByTheTimeOutThenGoesOn) {
    // Readiness is waited for but not required: when its wait runs out, the preparation creates
    // the session all the same.
    session.onIsReady = [] { return false; };
    int asked = 0;
    session.onCurrentSession = [&]() -> std::optional<Identity> {
        return ++asked == 1 ? reported : Identity{"Mix", "/Out/Mix/Mix.ptx"};
    };
    auto out = output(SplitOutput::Target::newSession);
    out.folder = "/Out";
    EXPECT_EQ(prepare(out).path, "/Out/Mix/Mix.ptx");
    // The new session is found on the first read after its creation, so the whole 60 s were spent
    // on the readiness.
    EXPECT_EQ(clock->now(), 60s);
}

TEST_F(SplitSessionPreparerTest, ACloseThatFailsIsLoggedAndThePreparationGoesOn) {
    testing::LogCapture log;
    // An ordinary error from the close is only logged, with the name of the session that was open
    // and the error's text. An abort at the same place ends the preparation instead.
    session.onCloseSession = [] { throw std::runtime_error("disk full"); };
    int asked = 0;
    session.onCurrentSession = [&]() -> std::optional<Identity> {
        return ++asked == 1 ? reported : Identity{"Mix", "/Out/Mix/Mix.ptx"};
    };
    auto out = output(SplitOutput::Target::newSession);
    out.folder = "/Out";
    prepare(out);
    EXPECT_EQ(log.messages("[Split]", "ptsl"), std::vector<std::string>{"[Split] Could not close Reel 1: disk full"});
}

// A stop during either wait of a new session ends the preparation as an abort: no session reported
// not opened, and no session created once the stop came.
TEST_F(SplitSessionPreparerTest, AStopDuringANewSessionsWaitsIsAnAbort) {
    // The readiness decides which wait is reached. When it is false, the stop comes before the
    // creation; when it is true, the creation is already done and the stop comes while the file is
    // awaited.
    const struct {
        const char* what;
        bool ready;
        bool created;
    } cases[] = {{"the readiness after closing", false, false}, {"the new file", true, true}};
    for (const auto& c : cases) {
        testing::LogCapture log;
        // The scripted session is shared by the rounds, so the calls of the last one have to go
        // first.
        session.calls.clear();
        int asked = 0;
        session.onCurrentSession = [&]() -> std::optional<Identity> {
            // No session is reported after the first read, which keeps the second case waiting for
            // its file until the stop.
            return ++asked == 1 ? reported : std::nullopt;
        };
        session.onIsReady = [ready = c.ready] { return ready; };
        auto out = output(SplitOutput::Target::newSession);
        out.folder = "/Out";
        // Each round gets a new clock in here, so no parked sleep is left over from the round
        // before.
        const auto error = stoppedWhileWaiting(out);
        EXPECT_TRUE(isAbortFailure(error))
            << c.what << ": " << (error ? describeFailure(error) : "no failure");
        // The whole list is searched, as the number of calls before the creation does not matter
        // here.
        const bool created = std::find(session.calls.begin(), session.calls.end(),
                                       "createBlankSession(Mix, /Out, 48000)") != session.calls.end();
        EXPECT_EQ(created, c.created) << c.what;
        EXPECT_TRUE(log.messages("[Split]", "ptsl").empty()) << c.what;
    }
}

// A read or close of the open session the stop cuts short is no session unreadable or not closed: the
// preparation ends there, creating nothing.
TEST_F(SplitSessionPreparerTest, AReadOrCloseCutShortByAStopEndsThePreparation) {
    // This is the error that a cancelled asio operation ends with, thrown here from the scripted
    // call itself.
    const auto stopped = [] { throw std::system_error(asio::error::operation_aborted, "stopped"); };
    const struct {
        const char* what;
        bool readStopped;
        std::vector<std::string> calls;
    } cases[] = {{"the read", true, {"currentSession"}},
                 {"the close", false, {"currentSession", "closeSession(saving)"}}};
    for (const auto& c : cases) {
        testing::LogCapture log;
        session.calls.clear();
        // Restores the plain read, since the first round leaves behind one that throws.
        session.onCurrentSession = [this] { return reported; };
        if (c.readStopped)
            session.onCurrentSession = [&]() -> std::optional<Identity> {
                stopped();
                // Not reached, because stopped() throws.
                return {};
            };
        else
            session.onCloseSession = stopped;
        auto out = output(SplitOutput::Target::newSession);
        out.folder = "/Out";
        std::exception_ptr error;
        try {
            prepare(out);
        } catch (...) {
            error = std::current_exception();
        }
        EXPECT_TRUE(isAbortFailure(error))
            << c.what << ": " << (error ? describeFailure(error) : "no failure");
        // The lists end at the call that was cut short: a stopped read closes nothing, and a
        // stopped close neither asks for readiness nor creates a session.
        EXPECT_EQ(session.calls, c.calls) << c.what;
        EXPECT_TRUE(log.messages("[Split]", "ptsl").empty()) << c.what;
    }
}

TEST_F(SplitSessionPreparerTest, MissingFolderOrPathFailsBeforeAnythingIsClosed) {
    for (auto target : {SplitOutput::Target::newSession, SplitOutput::Target::existingSession}) {
        session.calls.clear();
        auto out = output(target);
        // A folder or path that is set but empty counts as missing, just as an unset one does.
        out.folder = "";
        out.existingPath = "";
        EXPECT_EQ(failureOf(out).kind(), target == SplitOutput::Target::newSession ? Failure::Case::noFolder
                                                                                  : Failure::Case::noExistingSession);
        // Not even the open session is read, so a faulty output leaves Pro Tools as it was.
        EXPECT_TRUE(session.calls.empty());
    }
}

TEST_F(SplitSessionPreparerTest, ExistingSessionMustBeTheOneOpenedAfterwards) {
    auto out = output(SplitOutput::Target::existingSession);
    out.existingPath = "/S/Music/Music.ptx";
    // The scripted session reports this identity only after the open callback has run.
    afterOpen = Identity{"Music", "/S/Music/Music.ptx"};
    EXPECT_EQ(prepare(out), *afterOpen);
    EXPECT_EQ(opened, std::vector<std::string>{"/S/Music/Music.ptx"});
    // Index 0 is the read of the open session. The close saves it, as for a new session.
    EXPECT_EQ(session.calls.at(1), "closeSession(saving)");

    // Another session left open (the open call did not take) is not the output's.
    reported = Identity{"Reel 1", "/S/Reel 1/Reel 1.ptx"};
    // The open callback now leaves "Reel 1" in place. A session is open, but its path is not the
    // one asked for, so the wait runs to its time-out.
    afterOpen = reported;
    EXPECT_EQ(failureOf(out), Failure::sessionNotOpened("Music.ptx"));
}

} // namespace
} // namespace kadro
