// The session-data import through the live session against the stand-in: the streamed Import, the
// frame-rate alerts answered beside it, and the Missing Files answers around the relink wait.
#include "StandIns/ProTools/StandInTesting/LiveSessionFixture.h"

#include "KadroShared/Testing/Corpus.h"

#include <gmock/gmock.h>

namespace kadro::testing {
namespace {

using ::testing::ElementsAre;
using Dialog = standin::StandInUserInterface::Dialog;

class LiveSessionImport : public LiveSessionFixture {
protected:
    // A facade whose raw client times its silence limit on a clock of its own that never moves, so
    // the import's reports always come in time; every other wait runs on the fixture's clock.
    std::shared_ptr<LiveProToolsSession> facade() {
        auto raw = std::make_shared<norvi::protools::GRPCPTSLExtensionClient>("127.0.0.1", standIn.port(),
                                                                              silenceClock);
        auto ui = std::make_shared<standin::StandInUIAutomator>(standIn.host(), clock);
        return LiveProToolsSession::make(makeClient(), raw, ui, policy);
    }

    // A session file of the host's own with one track, as the import's source.
    norvi::protools::PTSLSessionImport sessionFileImport() {
        // The file goes into the host's own store under a fixed path, so no file on disk is
        // needed. A repeated call assigns the same key again, which lets a loop ask for the import
        // once per case.
        standIn.host().withSessions([](standin::SessionStore& store) {
            standin::StandInSession source;
            source.tracks.push_back(audio("Boom"));
            store.files["/Sessions/Source.ptx"] = source;
        });
        return norvi::protools::PTSLSessionImport::templateAtTop("/Sessions/Source.ptx");
    }

    void setHost(bool ready, standin::ImportScenario scenario = standin::ImportScenario::succeed) {
        // Starts from the current profile so that fields not set here, such as the service
        // version, keep their values. The scenario is written on every call, so leaving it out
        // puts the host back to succeed.
        auto profile = standIn.host().profile();
        profile.hostReady = ready;
        profile.importScenario = scenario;
        standIn.host().setProfile(profile);
    }

    // The offers steer the answer: with automaticRelink among them the session relinks and waits,
    // with skipAll alone it skips at once.
    static Dialog missingFiles(std::vector<MissingFilesChoice> offers) {
        return Dialog{Dialog::Kind::missingFiles, "Some files are missing", std::move(offers)};
    }

    // Nothing in these tests advances this clock, and in waitForAdvance mode a sleep on it ends
    // only by an advance.
    std::shared_ptr<ManualClock> silenceClock =
        std::make_shared<ManualClock>(ManualClock::Sleeps::waitForAdvance);
};

TEST_F(LiveSessionImport, CorpusAAFLandsWithTheFrameRateAlertsAnswered) {
    const auto dir = corpusDir();
    if (dir.empty()) GTEST_SKIP() << "corpus not found (../shared/corpus): no AAF to import";
    auto live = facade();
    openSession();
    // Both alerts are up before the import starts; they must be answered while it runs and are
    // reported in one line with their count, not one line each.
    withUI([](standin::StandInUserInterface& ui) {
        ui.raise(Dialog{Dialog::Kind::frameRateAlert, "The frame rate differs", {}});
        ui.raise(Dialog{Dialog::Kind::frameRateAlert, "The frame rate differs", {}});
    });
    run(live->importSessionData(norvi::protools::PTSLSessionImport::templateAtTop(
        dir / "aaf/libaaf/aaf/DR_Mono_Clip_Positioning.aaf")));

    EXPECT_EQ(sessionTrackNames(), std::vector<std::string>{"Audio 1"});
    EXPECT_EQ(session().clips.size(), 4u);
    EXPECT_TRUE(live->channels().extensionIsConnected());
    EXPECT_THAT(
        log.messages("[PT] Import", "ptsl"),
        ElementsAre("[PT] Import queued 0%", "[PT] Import inProgress 50%", "[PT] Import completed 100%"));
    EXPECT_EQ(log.messages("[PT] Answered", "automation"),
              std::vector<std::string>{"[PT] Answered 2 frame-rate alert(s) during the import"});
    // The readiness check serves as the trace of a relink wait, so an empty list shows that none
    // was begun.
    EXPECT_TRUE(requestsOf(ptsl::CId_HostReadyCheck).empty()) << "no Missing Files dialog, no relink wait";
}

TEST_F(LiveSessionImport, FailedImportAnswersNoDialog) {
    auto live = facade();
    openSession();
    setHost(true, standin::ImportScenario::fail);
    withUI([](standin::StandInUserInterface& ui) {
        ui.raise(missingFiles({MissingFilesChoice::automaticRelink}));
    });
    // Caught by hand so the whole error, command and message, can be compared. Without the
    // ADD_FAILURE an import that wrongly succeeded would pass this block unnoticed.
    try {
        run(live->importSessionData(sessionFileImport()));
        ADD_FAILURE() << "the import should fail";
    } catch (const norvi::protools::PTSLExtensionError& error) {
        EXPECT_EQ(error, norvi::protools::PTSLExtensionError::commandFailed(
                             "Import", "The session data of /Sessions/Source.ptx could not be imported"));
    }
    EXPECT_FALSE(live->channels().extensionIsConnected());
    // The dialog raised beforehand is still there: after a failed import the Missing Files step
    // isn't reached, although a relink was on offer.
    EXPECT_EQ(withUI([](standin::StandInUserInterface& ui) { return ui.dialogs.size(); }), 1u);
    EXPECT_TRUE(log.messages("[PT] Missing Files", "automation").empty());
    EXPECT_TRUE(log.messages("[PT] Answered", "automation").empty());
}

TEST_F(LiveSessionImport, MissingFilesAnsweredAroundTheRelinkSearch) {
    // Set before facade() hands the policy to the session. With a host that is never ready, checks
    // at 0, 1, 2, 3, 4 and 5 seconds make the six expected in the last case.
    policy.relinkWait = ConditionWait{std::chrono::seconds(5), std::chrono::seconds(1), clock};
    const auto both = std::vector{MissingFilesChoice::automaticRelink, MissingFilesChoice::skipAll};
    // The third case raises two dialogs that both offer a relink. Only the first is answered with
    // it; the second gets Skip All, so one import searches once and can't loop.
    const struct {
        const char* what;
        std::vector<Dialog> dialogs;
        bool ready;
        std::vector<std::string> lines;
        std::size_t readinessChecks;
        bool relinks;
    } cases[] = {
        {"no dialog", {}, true, {}, 0, false},
        {"Skip All only",
         {missingFiles({MissingFilesChoice::skipAll})},
         true,
         {"[PT] Missing Files answered with Skip All (no automatic relink offered)"},
         0,
         false},
        {"relink, ready at once, asked again",
         {missingFiles(both), missingFiles(both)},
         true,
         {"[PT] Missing Files answered with Automatically Find & Relink: waiting for the search",
          "[PT] Relink search finished",
          "[PT] Missing Files asked again after the search: answered with Skip All"},
         1,
         true},
        {"relink, never ready",
         {missingFiles(both)},
         false,
         {"[PT] Missing Files answered with Automatically Find & Relink: waiting for the search",
          "[PT] Pro Tools still busy relinking after 5.0 seconds"},
         6,
         true},
    };
    // What the import says it waits for, in order: the import itself, the dialog's wait always, the
    // search when relinking.
    const std::vector<std::string> dialogWait{
        "Waiting for Pro Tools to import the session data (its frame-rate alert is answered when it appears)",
        "Waiting up to 10 s for Pro Tools' Missing Files dialog"};
    auto relinkWait = dialogWait;
    relinkWait.push_back("Waiting for Pro Tools to relink the missing media");
    for (const auto& c : cases) {
        auto live = facade();
        openSession();
        setHost(c.ready);
        withUI([&](standin::StandInUserInterface& ui) {
            for (const auto& d : c.dialogs)
                ui.raise(d);
        });
        // The log and the request record keep growing from case to case, so both sizes are taken
        // just before the import and only what comes after them is compared.
        const auto linesBefore = log.messages("[PT] ", "automation").size();
        const auto checksBefore = requestsOf(ptsl::CId_HostReadyCheck).size();
        std::vector<std::string> notes;
        run(live->importSessionData(sessionFileImport(), [&notes](const std::string& note) { notes.push_back(note); }));
        EXPECT_EQ(notes, c.relinks ? relinkWait : dialogWait) << c.what;
        auto lines = log.messages("[PT] ", "automation");
        lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(linesBefore));
        EXPECT_EQ(lines, c.lines) << c.what;
        EXPECT_EQ(requestsOf(ptsl::CId_HostReadyCheck).size() - checksBefore, c.readinessChecks) << c.what;
        // Every raised dialog must have been answered, even when the relink wait ran out; one left
        // open would also spill into the next case.
        EXPECT_TRUE(withUI([](standin::StandInUserInterface& ui) { return ui.dialogs.empty(); })) << c.what;
    }
}

} // namespace
} // namespace kadro::testing
