// The automator's dialog, width, duplication and palette operations over the stand-in's user-interface
// socket, their effects read back through the scripting service, and a session-data import through
// the live session that answers the frame-rate alert and Missing Files with the real automator.
#include "AutomationFixture.h"

#include "KadroApp/Automation/StandInUIClient.h"
#include "KadroApp/ProTools/LiveProToolsSession.h"

#include "NorviProToolsKit/Client/GRPCPTSLExtensionClient.h"

#include "StandIns/ProTools/Session/StandInPalette.h"
#include "StandIns/ProTools/UI/StandInGestureWindows.h"
#include "StandIns/ProTools/UI/UISocketServer.h"

#include "KadroShared/Core/Platform/UIAutomationSocket.h"
#include "KadroShared/Testing/ScopedEnvironment.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <gmock/gmock.h>

#include <future>
#include <thread>

using namespace kadro;
using namespace kadro::testing;
using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Windows = standin::StandInGestureWindows;
using norvi::protools::TrackFormat;

namespace {

// Runs the automator as a socket client: its requests travel through the server to the fixture's
// model, the installed windows react and record their effects, and the tests read the resulting
// tracks back over gRPC. A test that wants parked sleeps must call parkSleeps() before start(),
// because the automator is given the clock of that moment; swapped later, it would sleep on a
// clock that pumped() no longer advances. With the default clock, run() is enough.
class AutomationGestures : public AutomationFixture {
protected:
    void SetUp() override {
        AutomationFixture::SetUp();
        // The members, the socket folder's variable among them, are constructed before SetUp runs,
        // so the folder asked for here is the scratch one.
        server.start(UIAutomationSocket::folder());
    }

    // Pro Tools in front over three tracks, "A" and "B" selected; the automator over the socket.
    std::shared_ptr<AXProToolsUIAutomator> start() {
        // The session is opened first, so the tracks and their selection exist before any window
        // or automator does.
        openThreeTracksTwoSelected();
        launchProTools();
        windows = std::make_shared<Windows>(model, standIn.host());
        windows->install();
        auto ui = std::make_shared<StandInUIClient>(UIAutomationSocket::path());
        return std::make_shared<AXProToolsUIAutomator>(environmentOver(ui));
    }

    std::vector<norvi::protools::Track> ptslTracks() { return run(clientOf()->getTrackList()); }
    std::vector<std::string> ptslNames() {
        std::vector<std::string> names;
        for (const auto& t : ptslTracks())
            names.push_back(t.name);
        return names;
    }
    // Compares beginnings only, so "activate" also finds a request that goes on with arguments.
    bool requested(std::size_t since, std::string_view what) const {
        const auto all = requestsSince(since);
        return std::any_of(all.begin(), all.end(), [&](const std::string& r) { return r.starts_with(what); });
    }

    // Runs `work` on the test thread while other threads serve the sockets, moving the parked clock on
    // by 100 ms whenever something sleeps on it.
    template <class T> T pumped(asio::awaitable<T> work) {
        // The future keeps the result or the exception, and get() below hands either to the test
        // as run() would.
        auto result = asio::co_spawn(io, std::move(work), asio::use_future);
        for (int i = 0; i < 20000 && result.wait_for(0s) != std::future_status::ready; ++i) {
            // An io_context that has run out of work stays stopped, and poll() would then return
            // at once without running the handlers that other threads have posted since.
            io.restart();
            io.poll();
            // The clock moves only while something sleeps on it, so time spent waiting for a real
            // socket answer uses up none of the work's time-outs. A sleep of 1 s takes ten such
            // turns.
            if (clock->parkedSleeps() > 0) clock->advance(100ms);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return result.get();
    }

    // The order matters: the variable needs the folder's path. Members are destroyed in reverse,
    // so the server goes first, then the variable is restored, and the folder goes last.
    ScratchFolder folder;
    ScopedEnvironment socketFolder{"KADRO_UI_SOCKET_DIR", (folder.path() / "ui").c_str()};
    standin::UISocketServer server{model, true};
    std::shared_ptr<Windows> windows;
};

// The gesture run to its end, its answer dropped.
template <class T> asio::awaitable<void> gestureDone(asio::awaitable<T> gesture) {
    // Gives operations with different results one signature, so that they fit in one table. The
    // gesture is taken by value and so lives in this coroutine's frame until it has ended.
    co_await std::move(gesture);
}

} // namespace

TEST_F(AutomationGestures, GatedOperationsRefuseBeforeReadingAnything) {
    auto ui = start();
    // The table holds functions rather than awaitables because an awaitable can be awaited only
    // once, and each operation runs twice: without permission and with a French menu bar.
    const std::vector<std::pair<const char*, std::function<asio::awaitable<void>()>>> operations = {
        {"watch", [&] { return gestureDone(ui->watchForFrameRateAlert(1s)); }},
        {"missing", [&] { return gestureDone(ui->answerMissingFiles(1s, MissingFilesChoice::skipAll)); }},
        {"mismatch", [&] { return gestureDone(ui->dismissAutomationMismatch()); }},
        {"width", [&] { return gestureDone(ui->changeSelectedTracksWidth(true)); }},
        {"duplicate", [&] { return gestureDone(ui->duplicateSelectedTracks(2)); }},
        {"color", [&] { return gestureDone(ui->colorSelection(1, 1)); }},
        {"close palette", [&] { return gestureDone(ui->closeColorPalette()); }},
    };
    model->setTrusted(false);
    for (const auto& [what, operation] : operations) {
        const auto before = requestCount();
        EXPECT_EQ(uiFailure(operation()), ProToolsUIAutomationError::accessibilityPermissionMissing())
            << what;
        EXPECT_THAT(requestsSince(before), ElementsAre("isProcessTrusted")) << what;
    }
    model->setTrusted(true);
    model->setMenuLanguage(standin::UIModel::MenuLanguage::french);
    for (const auto& [what, operation] : operations) {
        const auto before = requestCount();
        // Reading the menu bar takes requests, so unlike the first round this one can't expect a
        // single request; it rules out the ones that act. Only the kind of error is compared here,
        // not its language code.
        EXPECT_EQ(uiFailure(operation()).kind(), ProToolsUIAutomationError::Case::proToolsNotInEnglish)
            << what;
        EXPECT_FALSE(requested(before, "performAction")) << what;
        EXPECT_FALSE(requested(before, "activate")) << what;
    }
    EXPECT_THAT(windows->effects(), IsEmpty());
}

TEST_F(AutomationGestures, FrontOperationsNameTheApplicationThatStaysInFront) {
    auto ui = start();
    // An open alert refuses none of these operations (only scrolls and moves).
    windows->raiseMessageWindow("Session Notes", "Saved.", {"OK"});
    model->runApplication("com.example.Other", true);
    const auto proTools = workspace->instances("com.avid.ProTools").front();
    // Holds to the end of the test, so the calls below that succeed do so with Pro Tools behind.
    model->setActivation(proTools.processIdentifier, standin::UIModel::Activation::never);
    const auto refusal = ProToolsUIAutomationError::notFrontmost("com.example.Other");
    EXPECT_EQ(uiFailure(ui->changeSelectedTracksWidth(true)), refusal);
    EXPECT_EQ(uiFailure(ui->duplicateSelectedTracks(1)), refusal);
    EXPECT_EQ(uiFailure(ui->colorSelection(2, 3)), refusal);
    EXPECT_THAT(windows->effects(), IsEmpty());

    // A count of 0 duplicates nothing and never asks for the front.
    const auto before = requestCount();
    // The operation refused just above with a count of 1 now returns normally under the same
    // conditions, so a count of 0 must end before the front step.
    EXPECT_THAT(run(ui->duplicateSelectedTracks(0)), IsEmpty());
    EXPECT_FALSE(requested(before, "activate"));
    EXPECT_FALSE(requested(before, "performAction"));
    EXPECT_EQ(ptslNames(), (std::vector<std::string>{"A", "B", "C"}));

    // Answering dialogs needs no front.
    windows->raiseAutomationMismatch();
    // The answer is the number of dialogs answered.
    EXPECT_EQ(run(ui->dismissAutomationMismatch()), 1);
}

TEST_F(AutomationGestures, WidthDuplicateAndColourShowInTheTrackList) {
    auto ui = start();
    windows->setWidthScenario(
        {{Windows::Confirmation{}, {"Changing the channel width removes automation.", {"Yes"}}}});
    // The answer counts confirmations, not tracks; here both happen to be two, one for each entry
    // of the scenario.
    EXPECT_EQ(run(ui->changeSelectedTracksWidth(true)), 2);
    auto tracks = ptslTracks();
    // Must hold before the tracks are indexed. "C" is not selected and has to stay mono.
    ASSERT_EQ(tracks.size(), 3u);
    EXPECT_EQ(tracks[0].format, TrackFormat::stereo);
    EXPECT_EQ(tracks[1].format, TrackFormat::stereo);
    EXPECT_EQ(tracks[2].format, TrackFormat::mono);

    // Endless confirmations: stopped at the budget, the widths as they were.
    windows->setWidthScenario({{Windows::Confirmation{}}, true});
    // 241 answered confirmations take a while in a sanitized build on two busy cores: a wider hang guard.
    EXPECT_EQ(kadro::testing::runToEnd(io, ui->changeSelectedTracksWidth(false), std::chrono::minutes(4)), 241);
    // Reaching the budget is no error: the call returns the number of confirmations it answered. A
    // caller learns that the width did not change only by reading the tracks back.
    EXPECT_EQ(ptslTracks()[0].format, TrackFormat::stereo);

    // The copies, with the count typed after an ignored write.
    openThreeTracksTwoSelected();
    Windows::DuplicateScenario typed;
    typed.countField = Windows::DuplicateScenario::CountField::ignoresWrites;
    typed.missingOptions = {"Markers"};
    windows->setDuplicateScenario(typed);
    // An option the dialog doesn't offer is reported in the answer and doesn't stop the
    // duplication: the names below show the copies were made.
    EXPECT_EQ(run(ui->duplicateSelectedTracks(2)), std::vector<std::string>{"Markers"});
    // Two copies of each selected track, placed right after their original: three tracks plus two
    // times two makes seven.
    EXPECT_EQ(ptslNames(), (std::vector<std::string>{"A", "A.dup1", "A.dup2", "B", "B.dup1", "B.dup2", "C"}));

    // Each way to the swatch gives the selection the cell's colour.
    using Way = Windows::PaletteWay;
    const std::uint32_t colour = standin::StandInPalette::argb(*standin::StandInPalette::position(2, 14));
    const std::pair<Way, ProToolsPaletteClick> ways[] = {
        {Way::pressedCell, ProToolsPaletteClick::pressedCell},
        {Way::clickedCell, ProToolsPaletteClick::clickedCell},
        {Way::clickedGrid, ProToolsPaletteClick::clickedGrid},
        {Way::clickedV1Offset, ProToolsPaletteClick::clickedV1Offset}};
    for (const auto& [way, click] : ways) {
        // A new session for each way; otherwise the colour left by the way before would satisfy
        // the checks even if this one painted nothing.
        openThreeTracksTwoSelected();
        windows->setPaletteScenario({way});
        EXPECT_EQ(run(ui->colorSelection(2, 14)), click);
        tracks = ptslTracks();
        EXPECT_EQ(tracks[0].color, colour);
        EXPECT_EQ(tracks[1].color, colour);
        EXPECT_NE(tracks[2].color, colour);
        EXPECT_TRUE(run(ui->closeColorPalette()));
        // Nothing is left to close the second time, which false reports without an error. It also
        // shows that the next way starts with the palette closed.
        EXPECT_FALSE(run(ui->closeColorPalette()));
    }
}

TEST_F(AutomationGestures, ImportAnswersTheFrameRateAlertAndMissingFilesThroughTheLiveSession) {
    // Comes before start() and before the policy is made, since both take the clock from the
    // fixture.
    parkSleeps();
    auto ui = start();
    // Puts the source session in the host's store under the very path that the import names later.
    standIn.host().withSessions([](standin::SessionStore& store) {
        standin::StandInSession source;
        standin::StandInTrack boom;
        boom.name = "Boom";
        source.tracks.push_back(boom);
        store.files["/Sessions/Source.ptx"] = source;
    });
    windows->alertDuringImports(0, 1);
    windows->raiseMissingFiles({});
    auto policy = LiveProToolsSession::Policy::standard(clock);
    // Waits on the clock that pumped() advances; on another parked clock the relink wait would
    // never get on.
    policy.relinkWait = ConditionWait{5s, 1s, clock};
    // A clock of its own that nobody advances: however far pumped() moves the other one, no wait
    // of the raw client on this one runs out.
    auto silence = std::make_shared<ManualClock>(ManualClock::Sleeps::waitForAdvance);
    auto raw = std::make_shared<norvi::protools::GRPCPTSLExtensionClient>("127.0.0.1", standIn.port(),
                                                                          silence);
    auto live = LiveProToolsSession::make(makeClient(), raw, ui, policy);

    // pumped() rather than run(), because the sleeps of the import, the watcher and the relink
    // wait are parked and need the clock moved for them.
    pumped(
        live->importSessionData(norvi::protools::PTSLSessionImport::templateAtTop("/Sessions/Source.ptx")));

    EXPECT_THAT(ptslNames(), ::testing::Contains("Boom"));
    // The order is part of the check: both alerts are answered before the relink starts.
    EXPECT_THAT(windows->effects(), ElementsAre("frame rate answered", "frame rate answered", "relink"));
    EXPECT_EQ(log.messages("[PT] ", "automation"),
              (std::vector<std::string>{
                  "[PT] Answered 2 frame-rate alert(s) during the import",
                  "[PT] Missing Files answered with Automatically Find & Relink: waiting for the search",
                  "[PT] Relink search finished"}));
    EXPECT_EQ(
        lines("ProToolsFrameRateAlert: watcher"),
        std::vector<std::string>{"ProToolsFrameRateAlert: watcher stopped with the import (answered 2)"});
    EXPECT_EQ(requestsOf(ptsl::CId_HostReadyCheck).size(), 3u) << "busy twice while relinking, then ready";
}

// The host completes the import once the alert's first opening is answered, and that answer opens it
// again: the watcher, stopped with the import, still answers the alert left open.
TEST_F(AutomationGestures, AnAlertOpenedAgainAsTheImportEndsIsAnsweredToo) {
    parkSleeps();
    auto ui = start();
    standIn.host().withSessions([](standin::SessionStore& store) {
        standin::StandInSession source;
        source.tracks.push_back(standin::StandInTrack{.name = "Boom"});
        store.files["/Sessions/Source.ptx"] = source;
    });
    windows->alertDuringImports(0, 1, Windows::ImportCompletion::afterFirstAnswer);
    // Reads the model directly instead of going through the socket, so counting the windows
    // doesn't depend on the automator under test.
    const auto openWindows = [this] {
        return std::get<std::vector<standin::UIModel::Id>>(
                   model->attribute(model->proToolsApplication(), "AXWindows"))
            .size();
    };
    // A baseline rather than zero, since the application may have windows that have nothing to do
    // with the alert.
    const auto before = openWindows();
    auto policy = LiveProToolsSession::Policy::standard(clock);
    auto silence = std::make_shared<ManualClock>(ManualClock::Sleeps::waitForAdvance);
    auto raw =
        std::make_shared<norvi::protools::GRPCPTSLExtensionClient>("127.0.0.1", standIn.port(), silence);
    auto live = LiveProToolsSession::make(makeClient(), raw, ui, policy);

    pumped(live->importSessionData(norvi::protools::PTSLSessionImport::templateAtTop("/Sessions/Source.ptx"),
                                   {}, ProToolsSessionControlling::ImportedMedia::allFound));
    // Completion follows the first answer, so the second entry is the answer to the alert that was
    // opened again. A watcher dropped at completion would leave one entry here and one window more
    // below.
    EXPECT_THAT(windows->effects(), ElementsAre("frame rate answered", "frame rate answered"));
    EXPECT_EQ(openWindows(), before) << "no alert left open";
    EXPECT_EQ(log.messages("[PT] Answered", "automation"),
              std::vector<std::string>{"[PT] Answered 2 frame-rate alert(s) during the import"});
}

TEST_F(AutomationGestures, OnlyAnImportOfAnotherTimeCodeRateRaisesTheAlertTheWatcherAnswers) {
    parkSleeps();
    auto ui = start();
    standIn.host().withSessions([](standin::SessionStore& store) {
        for (const auto& [path, rate] :
             {std::pair{"/Sessions/Same.ptx", standin::StandInTimecodeRate(25)},
              std::pair{"/Sessions/Drop.ptx", standin::StandInTimecodeRate(30, true, true)}}) {
            standin::StandInSession source;
            source.timecodeRate = rate;
            // Names the track after its file: "/Sessions/" is ten characters long, so four
            // characters from position 10 of "/Sessions/Same.ptx" give "Same". A path of another
            // shape would need other numbers.
            source.tracks.push_back(standin::StandInTrack{.name = std::string(path).substr(10, 4)});
            store.files[path] = source;
        }
    });
    auto policy = LiveProToolsSession::Policy::standard(clock);
    auto silence = std::make_shared<ManualClock>(ManualClock::Sleeps::waitForAdvance);
    auto raw =
        std::make_shared<norvi::protools::GRPCPTSLExtensionClient>("127.0.0.1", standIn.port(), silence);
    auto live = LiveProToolsSession::make(makeClient(), raw, ui, policy);

    pumped(live->importSessionData(norvi::protools::PTSLSessionImport::templateAtTop("/Sessions/Same.ptx")));
    // Checked between the imports, because effects and log pile up: only with nothing here can the
    // single entry after the second import be put down to the drop-frame source.
    EXPECT_THAT(windows->effects(), IsEmpty());
    EXPECT_THAT(log.messages("[PT] Answered", "automation"), IsEmpty());

    // 29.97 drop frame into the session's 25: the alert opens during the import, which completes once
    // the watcher has pressed its OK.
    pumped(live->importSessionData(norvi::protools::PTSLSessionImport::templateAtTop("/Sessions/Drop.ptx")));
    // A superset, as the session's own tracks remain beside the imported ones.
    EXPECT_THAT(ptslNames(), ::testing::IsSupersetOf({"Same", "Drop"}));
    EXPECT_THAT(windows->effects(), ElementsAre("frame rate answered"));
    EXPECT_EQ(log.messages("[PT] Answered", "automation"),
              std::vector<std::string>{"[PT] Answered 1 frame-rate alert(s) during the import"});
    // Asks the host as well, so that the alert is known to be closed in its state and not merely
    // recorded as answered.
    EXPECT_FALSE(standIn.host().withSessions([](standin::SessionStore& store) {
        return store.ui.isOpen(standin::StandInUserInterface::Dialog::Kind::frameRateAlert);
    }));
}

TEST_F(AutomationGestures, LiveSessionChangesWidthDuplicatesAndColoursThroughTheRealAutomator) {
    auto ui = start();
    // Sleeps aren't parked in this test, so the raw client can share the fixture's clock and the
    // calls below go through plain run().
    auto raw = std::make_shared<norvi::protools::GRPCPTSLExtensionClient>("127.0.0.1", standIn.port(),
                                                                          clock);
    auto live = LiveProToolsSession::make(makeClient(), raw, ui,
                                          LiveProToolsSession::Policy::standard(clock));
    windows->setWidthScenario(
        {{Windows::Confirmation{}, {"Changing the channel width removes automation.", {"Yes"}}}});

    // The session starts with "A" and "B" selected, while the call names "A" and "C". That "B"
    // stays mono and "C" turns stereo shows the tracks named are the ones changed, not those
    // selected before.
    run(live->changeChannelWidth({"A", "C"}, true));
    auto tracks = ptslTracks();
    EXPECT_EQ(tracks[0].format, TrackFormat::stereo);
    EXPECT_EQ(tracks[1].format, TrackFormat::mono);
    EXPECT_EQ(tracks[2].format, TrackFormat::stereo);
    EXPECT_EQ(log.messages("[PT] 2 track(s)", "ptsl"),
              std::vector<std::string>{"[PT] 2 track(s) now stereo (2 confirmation(s))"});

    run(live->duplicateTracks({"B"}, 2));
    // Only the track named is copied, although the call before it worked on "A" and "C".
    EXPECT_EQ(ptslNames(), (std::vector<std::string>{"A", "B", "B.dup1", "B.dup2", "C"}));

    run(live->colorSelection(1, 5));
    run(live->closeColorPalette());
    EXPECT_EQ(windows->effects().back(), "paint 1_5");
    // The effects record the painting only as their last entry, so the closing is checked by the
    // window being gone.
    EXPECT_FALSE(windows->paletteWindow());
}

TEST_F(AutomationGestures, AutomationDialogOfAStereoPasteIsAWindowTheLiveSessionAnswers) {
    auto ui = start();
    // Adds to the session that start() opened: a stereo track after "C", and on each of "A" and
    // "B" a clip from 0 to 480, the same range that is selected before the cut.
    standIn.host().withSessions([](standin::SessionStore& store) {
        auto& s = store.require();
        standin::StandInTrack stereo;
        stereo.name = "S";
        stereo.format = standin::StandInTrack::Format::stereo;
        s.tracks.push_back(stereo);
        for (const char* track : {"A", "B"})
            s.clips.push_back(standin::StandInClip{.name = std::string(track) + "1", .track = track,
                                                   .start = 0, .sourceStart = 0, .sourceEnd = 480});
    });
    auto raw = std::make_shared<norvi::protools::GRPCPTSLExtensionClient>("127.0.0.1", standIn.port(),
                                                                          clock);
    auto live = LiveProToolsSession::make(makeClient(), raw, ui,
                                          LiveProToolsSession::Policy::standard(clock));

    // Two mono tracks pasted onto one stereo track: the stand-in asks about automation, in a window.
    run(live->setTimelineSelection(0, 480));
    run(live->selectTracks({"A", "B"}));
    run(live->cut());
    // Selected only after the cut, so that the clips come from the two mono tracks and go to the
    // stereo one.
    run(live->selectTracks({"S"}));
    run(live->paste());
    run(live->dismissAutomationMismatch());
    EXPECT_EQ(log.messages("[PT] Answered", "automation"),
              std::vector<std::string>{"[PT] Answered 1 automation dialog(s)"});
    EXPECT_EQ(windows->effects(), std::vector<std::string>{"automation answered"});
    // The windows have recorded the answer; this checks that the host no longer holds any dialog
    // either.
    EXPECT_TRUE(standIn.host().withSessions([](standin::SessionStore& store) { return store.ui.dialogs.empty(); }));

    // With the dialog answered, nothing is in the way of the next menu gesture.
    run(live->duplicateTracks({"S"}, 1));
    // The cut took the clips and left the tracks, so "A" and "B" are still listed. The copy
    // follows "S", which was added last.
    EXPECT_EQ(ptslNames(), (std::vector<std::string>{"A", "B", "C", "S", "S.dup1"}));
}
