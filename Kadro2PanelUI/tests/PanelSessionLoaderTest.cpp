// The panel's session loader on the stand-in over real gRPC, every wait on a manual clock: opening and
// readiness handed to remote hooks, the local launch and waiting lines, and reading the open session.
#include "Kadro2PanelUI/Core/PTX/ProToolsSessionMapper.h"

#include "KadroApp/KadroAppFixtures/ForwardingProToolsSession.h"
#include "KadroApp/ProTools/ProToolsSessionError.h"
#include "KadroApp/ProTools/ProToolsSessionLoader.h"
#include "StandIns/ProTools/StandInTesting/LiveSessionFixture.h"

#include "StandIns/ProTools/Workspace/StandInWorkspace.h"

#include "KadroShared/Testing/ScratchFolder.h"

#include <gmock/gmock.h>

namespace kadro::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using PanelLoadingError = ProToolsSessionError;

// The progress lines show the file name of this path, "Reel 2.ptx", without its folders.
constexpr const char* panelReel2 = "/Sessions/Reel 2/Reel 2.ptx";

// Hooks that only note their call; what they fill outlives the loader's calls.
asio::awaitable<void> loaderNotedOpen(std::vector<std::filesystem::path>& opened, std::filesystem::path p) {
    // The path is a by-value parameter, so it lives in the coroutine's frame. The hook lambda's
    // own parameter is gone once the lambda has returned the awaitable.
    opened.push_back(std::move(p));
    co_return;
}
// The counter comes in as a reference parameter instead of a lambda capture. A coroutine keeps its
// parameters in its frame, while a lambda's captures stay in the closure object.
asio::awaitable<void> loaderCountedReady(int& readied) {
    ++readied;
    co_return;
}

// Pro Tools switches to another session while the clip list is read.
class PanelSwitchingSession : public ForwardingProToolsSession {
public:
    // The inner session is taken by reference and not owned, so whoever builds this must keep it
    // alive for as long as the loader reads through it.
    PanelSwitchingSession(ProToolsSessionControlling& inner, standin::ProToolsStandIn& standIn)
        : ForwardingProToolsSession(inner), standIn_(standIn) {}

    // This is a plain function that returns the inner awaitable, not a coroutine. The switch
    // therefore happens on the call itself, before the clip list is awaited, and a loader that
    // compares the open session before and after its read sees two different ones.
    asio::awaitable<std::vector<norvi::protools::PTSLClipListEntry>> clipList() override {
        standIn_.host().withSessions([](standin::SessionStore& store) {
            standin::StandInSession other;
            other.name = "Reel 9";
            other.path = "/Sessions/Reel 9/Reel 9.ptx";
            store.open(std::move(other));
        });
        return ForwardingProToolsSession::clipList();
    }

private:
    standin::ProToolsStandIn& standIn_;
};

class PanelSessionLoader : public LiveSessionFixture {
protected:
    std::shared_ptr<ProToolsSessionLoader> loaderOver(std::shared_ptr<ProToolsSessionControlling> session) {
        return ProToolsSessionLoader::make(std::move(session), workspace,
                                           ProToolsSessionLoader::Policy::standard(clock));
    }
    // Each call builds a new loader. In run(loader()->open(...)) the temporary pointer lives until
    // the end of the full expression, so the loader outlasts the coroutine that run drives. A test
    // that sets hooks keeps the pointer in a variable.
    std::shared_ptr<ProToolsSessionLoader> loader() { return loaderOver(facadeFor()); }

    // Lines are appended and not cleared between calls, so a check of progress covers the whole
    // test so far.
    ProToolsSessionLoading::Progress recorder() {
        return [this](const std::string& text) { progress.push_back(text); };
    }

    // Runs work that is expected to fail and hands back its error for comparison. Another
    // exception type passes through and fails the test. If nothing is thrown, ADD_FAILURE has
    // already failed the test, and the noSession returned is just a filler so that the caller can
    // go on.
    template <class T> PanelLoadingError loadingFailure(asio::awaitable<T> work) {
        try {
            run(std::move(work));
        } catch (const PanelLoadingError& e) {
            return e;
        }
        ADD_FAILURE() << "expected a loading error";
        return PanelLoadingError::noSession();
    }

    // Adds up the sleeps the clock has recorded since the test began, over all loaders the test
    // made. Three minutes of waiting can so be checked exactly without spending them.
    Duration slept() {
        Duration total{};
        for (auto d : clock->sleeps())
            total += d;
        return total;
    }

    std::vector<std::string> zedizoveLines() { return log.messages("[Zedizove]", "ptsl"); }

    standin::StandInWorkspace workspace;
    std::vector<std::string> progress;
};

TEST_F(PanelSessionLoader, HooksCarryOpeningAndReadinessWithoutAnyCallOfTheirOwn) {
    auto l = loader();
    std::vector<std::filesystem::path> opened;
    int readied = 0;
    // The hook forwards to a coroutine and is not one itself, so its captured reference is passed
    // on as a parameter before the lambda returns.
    l->remoteOpen = [&opened](std::filesystem::path p) { return loaderNotedOpen(opened, std::move(p)); };
    l->remoteEnsureReady = [&readied] { return loaderCountedReady(readied); };
    run(l->open(panelReel2, recorder()));
    // After both calls the count is 1 and there is a single progress line. So an open through the
    // remote hook does not ask for readiness on its own, and hooked readiness reports no text.
    run(l->ensureReady(recorder()));
    EXPECT_THAT(progress, ElementsAre("Opening Reel 2.ptx…"));
    EXPECT_THAT(opened, ElementsAre(panelReel2));
    EXPECT_EQ(readied, 1);
    EXPECT_THAT(requests(), IsEmpty());
    EXPECT_THAT(workspace.launches(), IsEmpty());
    EXPECT_THAT(zedizoveLines(), IsEmpty());
}

TEST_F(PanelSessionLoader, AHooksErrorReachesTheCallerUnchanged) {
    auto l = loader();
    // The co_return after the throw is never reached, but it makes the lambda a coroutine. The
    // error is then raised when the loader awaits the hook, as with a real remote call, and not
    // when the hook is called.
    l->remoteOpen = [](std::filesystem::path) -> asio::awaitable<void> {
        throw std::runtime_error("the daemon hung up");
        co_return;
    };
    l->remoteEnsureReady = []() -> asio::awaitable<void> {
        throw PanelLoadingError::proToolsNotInstalled();
        co_return;
    };
    try {
        run(l->open(panelReel2, recorder()));
        ADD_FAILURE() << "the open succeeded";
    } catch (const std::runtime_error& e) {
        // The text is compared as well as the type, since a wrapped error could still be caught as
        // a runtime_error.
        EXPECT_STREQ(e.what(), "the daemon hung up");
    }
    EXPECT_EQ(loadingFailure(l->ensureReady(recorder())), PanelLoadingError::proToolsNotInstalled());
    // The opening line is reported before the hook runs, so it stays although the open then
    // failed.
    EXPECT_THAT(progress, ElementsAre("Opening Reel 2.ptx…"));
    EXPECT_THAT(requests(), IsEmpty());
    EXPECT_THAT(zedizoveLines(), IsEmpty());
}

// The readiness hook alone: opening still happens here, after the hook's readiness.
TEST_F(PanelSessionLoader, TheReadinessHookServesALocalOpen) {
    // Another session, Reel 1, is open first, so the loader has to make a real switch and cannot
    // take the already-open path.
    openSession();
    standIn.host().withSessions([](standin::SessionStore& store) {
        standin::StandInSession file;
        file.name = "Reel 2";
        file.path = panelReel2;
        store.files[file.path] = file;
    });
    auto l = loader();
    int readied = 0;
    l->remoteEnsureReady = [&readied] { return loaderCountedReady(readied); };
    run(l->open(panelReel2, recorder()));
    EXPECT_EQ(readied, 1);
    EXPECT_THAT(progress, ElementsAre("Opening Reel 2.ptx…"));
    EXPECT_EQ(session().path, panelReel2);
    EXPECT_THAT(workspace.launches(), IsEmpty());
}

TEST_F(PanelSessionLoader, ALaunchedProToolsThatDoesNotAnswerAtOnceIsWaitedFor) {
    standIn.stop();
    workspace.install("com.avid.ProTools", "/Applications/Pro Tools.app",
                      standin::StandInWorkspace::serving(standIn));
    script(ptsl::CId_HostReadyCheck, standin::ScriptedReply::error("PT_UnknownError", "still starting"));
    run(loader()->ensureReady(recorder()));
    EXPECT_THAT(progress, ElementsAre("Launching Pro Tools…",
                                      "Waiting for Pro Tools to start — this can take a while…"));
    EXPECT_THAT(clock->sleeps(), IsEmpty()); // the wait's first check comes at once
}

TEST_F(PanelSessionLoader, ARunningProToolsThatDoesNotAnswerAtOnceIsWaitedFor) {
    // The application already counts as running here, so one failed check leads to waiting without
    // a launch, and the text speaks of responding instead of starting.
    workspace.run("com.avid.ProToolsDeveloper");
    script(ptsl::CId_HostReadyCheck, standin::ScriptedReply::error("PT_UnknownError", "busy"));
    run(loader()->ensureReady(recorder()));
    EXPECT_THAT(progress, ElementsAre("Waiting for Pro Tools to respond…"));
    EXPECT_THAT(workspace.launches(), IsEmpty());
}

TEST_F(PanelSessionLoader, ALaunchedProToolsThatNeverAnswersTimesOut) {
    standIn.stop();
    workspace.install("com.avid.ProTools", "/Applications/Pro Tools.app", [] { return std::string(); });
    EXPECT_EQ(loadingFailure(loader()->ensureReady(recorder())), PanelLoadingError::proToolsDidNotStart());
    EXPECT_THAT(progress, ElementsAre("Launching Pro Tools…",
                                      "Waiting for Pro Tools to start — this can take a while…"));
    // The sleeps must add up to exactly 180 seconds, so a changed polling step that overshoots the
    // limit would show here.
    EXPECT_EQ(slept(), std::chrono::seconds(180));
    EXPECT_THAT(zedizoveLines(), ElementsAre("[Zedizove] Pro Tools did not become ready"));
}

TEST_F(PanelSessionLoader, ASessionReachedThroughALinkIsAlreadyOpen) {
    ScratchFolder folder;
    // The session exists on disk under Sessions, and Linked is a symbolic link to that folder. The
    // two paths differ as text but name one file, so the loader has to resolve them before it
    // compares.
    const auto real = folder / "Sessions" / "Reel 2.ptx";
    ScratchFolder::write(real, "{}");
    std::filesystem::create_directory_symlink(folder / "Sessions", folder / "Linked");
    workspace.run("com.avid.ProTools");
    openSession([&](standin::StandInSession& s) {
        s.name = "Reel 2";
        s.path = real.string();
    });
    run(loader()->open(folder / "Linked" / "Reel 2.ptx", recorder()));
    EXPECT_THAT(progress, IsEmpty());
    EXPECT_THAT(requestsOf(ptsl::CId_OpenSession), IsEmpty());
    EXPECT_THAT(zedizoveLines(), ElementsAre("[Zedizove] Reel 2.ptx is already the open session"));

    // An open session that reports no path never counts as open.
    openSession([](standin::StandInSession& s) { s.path.clear(); });
    script(ptsl::CId_OpenSession, standin::ScriptedReply{}); // answered, but nothing opens
    EXPECT_EQ(loadingFailure(loader()->open(real, recorder())),
              PanelLoadingError::sessionDidNotOpen("Reel 2.ptx"));
    // The clock is shared by both loaders of this test, so a total of 60 seconds also shows that
    // the first open did not sleep.
    EXPECT_EQ(slept(), std::chrono::seconds(60));
}

TEST_F(PanelSessionLoader, ReadsTheTextAndTheSourceRangesThatTheMapperUses) {
    openSession([](standin::StandInSession& s) {
        // The clip sits at 48000 on the timeline and plays source samples 24000 to 72000. The
        // fade-in covers 47000 to 48000, the 1000 samples just before it, and the mapper has to
        // join the two.
        s.addTrack(audio("Dia"));
        s.clips.push_back({"Dialog_01", "/Media/Dialog_01.wav", "Dia", 48000, 24000, 72000, "7"});
        s.fades.push_back({standin::StandInFade::Kind::in, "Dia", 47000, 48000});
    });
    const auto loaded = run(loader()->read());
    EXPECT_EQ(loaded.text.sessionName, "Reel 1");
    // The loader's range is the clip's own, without the fade. The fade is taken in later, by the
    // mapper.
    EXPECT_EQ(loaded.sourceRanges, (std::map<std::string, ClipSourceRange>{{"Dialog_01", {24000, 72000}}}));
    EXPECT_THAT(zedizoveLines(),
                ElementsAre("[Zedizove] Session \"Reel 1\": 1 tracks, 1 clip files, 1 source ranges"));

    const auto payload = ProToolsSessionMapper::payload(loaded.text, loaded.sourceRanges);
    // The size checks stop the test before an index into an empty list.
    ASSERT_EQ(payload.tracks.size(), 1u);
    ASSERT_EQ(payload.tracks[0].clips.size(), 1u);
    const auto& clip = payload.tracks[0].clips[0];
    // The start comes out as 0, not as the session's 47000. The length is 72000 - 24000 = 48000
    // plus the fade's 1000, so 49000, and the source start moves from 24000 to 23000 while the end
    // stays.
    EXPECT_EQ(clip.timelineStartSamples, 0);
    EXPECT_EQ(clip.durationSamples, 49000);
    EXPECT_EQ(clip.sourceInSamples, 23000); // moved earlier over the fade-in
    EXPECT_EQ(clip.sourceOutSamples, 72000);
    ASSERT_TRUE(clip.originalMediaPaths);
    EXPECT_TRUE(clip.originalMediaPaths->front().ends_with("Dialog_01.wav"));
}

TEST_F(PanelSessionLoader, TheLastClipListRowOfANameWinsAndOneSidedRowsGiveNoRange) {
    openSession();
    auto l = loader();
    standin::ScriptedReply reply;
    // Ranges are keyed by clip name. A appears twice, so 10 to 20 is replaced by 30 to 40. B has
    // just a start and C just an end, and neither enters the map.
    reply.body =
        R"({"clip_list":[)"
        R"({"clip_id":1,"clip_full_name":"A","src_start_point":{"position":10},"src_end_point":{"position":20}},)"
        R"({"clip_id":2,"clip_full_name":"A","src_start_point":{"position":30},"src_end_point":{"position":40}},)"
        R"({"clip_id":3,"clip_full_name":"B","src_start_point":{"position":5}},)"
        R"({"clip_id":4,"clip_full_name":"C","src_end_point":{"position":5}}]})";
    script(ptsl::CId_GetClipList, reply);
    EXPECT_EQ(run(l->read()).sourceRanges, (std::map<std::string, ClipSourceRange>{{"A", {30, 40}}}));
}

TEST_F(PanelSessionLoader, AHostWithoutAClipListIsReadWithoutSourceRanges) {
    openSession([](standin::StandInSession& s) {
        s.addTrack(audio("Dia"));
        s.clips.push_back({"Dialog_01", "/Media/Dialog_01.wav", "Dia", 0, 0, 480, "7"});
    });
    // The facade is made for a host version on which the loader finds no clip list. That is not a
    // failure of the read: the text and its track still arrive, the ranges stay empty, and the log
    // gives the reason before the usual summary.
    const auto loaded = run(loaderOver(facadeFor(standin::ServiceVersion{2024, 10, 0}))->read());
    EXPECT_THAT(loaded.sourceRanges, IsEmpty());
    EXPECT_EQ(loaded.text.tracks.size(), 1u);
    const auto lines = zedizoveLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].starts_with("[Zedizove] Clip List unavailable, reading without source points: "));
    EXPECT_EQ(lines[1], "[Zedizove] Session \"Reel 1\": 1 tracks, 1 clip files, 0 source ranges");
}

TEST_F(PanelSessionLoader, ReadFailures) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        bool switching;
        // Compared by kind alone, so the text given to unreadable in the rows plays no part.
        PanelLoadingError error;
        const char* line; // the start of the one log line; none when empty
    };
    const std::vector<Case> cases{
        {"no session", [] {}, false, PanelLoadingError::noSession(), ""},
        {"no text export",
         [&] {
             openSession();
             script(ptsl::CId_ExportSessionInfoAsText,
                    standin::ScriptedReply::error("PT_UnknownError", "disk full"));
         },
         false, PanelLoadingError::unreadable(""), "[Zedizove] Could not export the session as text: "},
        {"no answer", [&] { standIn.stop(); }, false, PanelLoadingError::unreadable(""),
         "[Zedizove] Could not ask Pro Tools for its session: "},
        {"switched midway", [&] { openSession(); }, true, PanelLoadingError::unreadable(""),
         "[Zedizove] The open session changed while it was read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!standIn.isRunning()) standIn.start(standIn.port());
        standIn.host().withSessions([](standin::SessionStore& store) {
            if (store.current()) store.close(false);
        });
        c.arrange();
        // A capture per row keeps earlier rows out of the count of one line. It is made after
        // arrange, so it holds what comes from building the session and reading.
        LogCapture caseLog;
        // The switching session refers to the facade without owning it, so this variable must
        // outlive the read.
        auto facade = facadeFor();
        auto l = c.switching ? loaderOver(std::make_shared<PanelSwitchingSession>(*facade, standIn))
                             : loaderOver(facade);
        const auto error = loadingFailure(l->read());
        EXPECT_EQ(error.kind(), c.error.kind());
        const auto lines = caseLog.messages("[Zedizove]", "ptsl");
        if (*c.line) {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_TRUE(lines[0].starts_with(c.line)) << lines[0];
        } else {
            EXPECT_THAT(lines, IsEmpty());
        }
    }
}

} // namespace
} // namespace kadro::testing
