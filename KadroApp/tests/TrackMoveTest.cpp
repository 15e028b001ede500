// Moving the selected tracks through the track name menu and scrolling a track into view, through the
// real automator against the stand-in's Edit window, with the result read over the scripting service.
#include "TrackMoveFixture.h"

#include "KadroApp/Automation/ProToolsTrackReorder.h"
#include "KadroApp/Automation/StandInUIClient.h"

#include "StandIns/ProTools/UI/UISocketServer.h"

#include "KadroShared/Core/Async/Cooperative.h"
#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Platform/UIAutomationSocket.h"
#include "KadroShared/Testing/ScopedEnvironment.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <gmock/gmock.h>

using namespace kadro;
using namespace kadro::testing;
using namespace std::chrono_literals;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using TrackLayout = std::vector<std::pair<std::string, std::string>>;

namespace {

// Drives moves and scrolls end to end and checks them against the session's track order and
// parents, the keys the model delivered, the effects the Edit window recorded and the log lines.
// SetUp opens a session; a test then shows the Edit window, often with a scenario that bends one
// behaviour of the menus, and calls move(), moveFailure() or a scroll. Keys and effects pile up
// over a test, so a second gesture in the same body has to be judged by the tail or the growth of
// these records. The highlight walk is tested alone, on a submenu built by hand.
class TrackMove : public TrackMoveFixture {
protected:
    void SetUp() override {
        TrackMoveFixture::SetUp();
        // B and C are selected and stand above the folder, so a move has to take both from their
        // places and put them behind it, while A and D show that the tracks around them stay.
        openTracks({"A", "B", "C", "+NorviMove", "D"}, {"B", "C"});
    }
    // The leader is the track whose name menu is opened; what moves is the whole selection. With
    // the defaults the menu is B's and C goes along.
    void move(const std::string& leader = "B", const std::string& to = "NorviMove") {
        auto automation = automator();
        run(automation.moveSelectedTracks(leader, to));
    }
    // Runs the same gesture as move() but hands back the error it ends with, so a test can compare
    // the error whole, including the names quoted in it.
    ProToolsUIAutomationError moveFailure(const std::string& leader = "B",
                                          const std::string& to = "NorviMove") {
        auto automation = automator();
        return uiFailure(automation.moveSelectedTracks(leader, to));
    }
    std::vector<std::pair<std::string, std::string>> ptslLayout() {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& track : run(clientOf()->getTrackList()))
            out.emplace_back(track.name, track.parent);
        return out;
    }
    // Unlike keysTo(), this keeps the modifier flags and does not filter by application. Key-ups
    // are left out, so one press is one entry.
    std::vector<std::pair<std::uint16_t, std::uint64_t>> shortcutsOf() const {
        std::vector<std::pair<std::uint16_t, std::uint64_t>> shortcuts;
        for (const auto& d : model->delivered())
            if (const auto* key = std::get_if<KeyEvent>(&d.event); key && key->down)
                shortcuts.emplace_back(key->keyCode, key->flags);
        return shortcuts;
    }
    // The layout SetUp leaves, with an empty parent at top level. It has to change together with
    // the tracks opened there, because the tests that expect no move compare against it.
    const TrackLayout unmoved{{"A", ""}, {"B", ""}, {"C", ""}, {"NorviMove", ""}, {"D", ""}};
};

} // namespace

TEST_F(TrackMove, TheSelectionLandsInTheFolderTheScriptingServiceLists) {
    showEditWindow();
    move();
    // Members are listed straight after their folder, so taking B and C from above it brings
    // NorviMove from index 3 to index 1.
    EXPECT_EQ(ptslLayout(),
              (TrackLayout{{"A", ""}, {"NorviMove", ""}, {"B", "NorviMove"}, {"C", "NorviMove"}, {"D", ""}}));
    EXPECT_THAT(edit->effects(), ElementsAre("menu B", "submenu", "move NorviMove"));
    // "move" typed into the name menu, Right, one Down from "Top" to the folder, Return.
    EXPECT_THAT(keysTo(), ElementsAre(46, 31, 9, 14, keyCode(KeyboardKey::right), keyCode(KeyboardKey::down),
                                      keyCode(KeyboardKey::returnKey)));
    EXPECT_THAT(lines("ProToolsTrackReorder"),
                ElementsAre("ProToolsTrackReorder: 'Move to \u203a NorviMove' committed from 'B'"));
    EXPECT_TRUE(run(ProToolsTrackReorder::popUpWindows(*app)).empty());
}

TEST_F(TrackMove, EverySubmenuShapeMovesTheSelection) {
    struct Case {
        Scenario::Submenu submenu;
        bool readable;
        // Null where no particular log line is expected; the check is then skipped, which is not a
        // demand for an empty log.
        const char* line;
    };
    // The entry is typed only because the submenu was not seen. A submenu that was read and lacks
    // the entry stops the move instead, as AReadSubmenuWithoutTheEntryMovesNothing checks.
    for (const auto& [submenu, readable, line] :
         {Case{Scenario::Submenu::popUp, true, nullptr}, Case{Scenario::Submenu::childWindow, false, nullptr},
          Case{Scenario::Submenu::unseen, true,
               "ProToolsTrackReorder: 'NorviMove' not among the readable 'Move to' entries (submenu unseen); "
               "typing it"}}) {
        SCOPED_TRACE(static_cast<int>(submenu));
        // The round before has already moved B and C. Without a new model and a newly opened
        // session the expected layout would hold even if this shape moved nothing.
        freshModel();
        openTracks({"A", "B", "C", "+NorviMove", "D"}, {"B", "C"});
        showEditWindow(Scenario{.submenu = submenu, .highlightReadable = readable});
        move();
        EXPECT_EQ(layout(),
                  (TrackLayout{{"A", ""}, {"NorviMove", ""}, {"B", "NorviMove"}, {"C", "NorviMove"}, {"D", ""}}));
        if (line) {
            EXPECT_THAT(lines("ProToolsTrackReorder"), Contains(line));
        }
    }
}

TEST_F(TrackMove, AStuckHighlightIsCorrectedTwiceThenEscapedWithoutAMove) {
    showEditWindow(Scenario{.highlightStuck = true});
    EXPECT_EQ(moveFailure(),
              ProToolsUIAutomationError::notVerified("put the highlight on 'Move to \u203a NorviMove'"));
    EXPECT_THAT(
        lines("ProToolsTrackReorder"),
        ElementsAre("ProToolsTrackReorder: the highlight is on 'Top', not 'NorviMove'; correcting (round 1)",
                    "ProToolsTrackReorder: the highlight is on 'Top', not 'NorviMove'; correcting (round 2)",
                    "ProToolsTrackReorder: the highlight is on 'Top', not 'NorviMove'; correcting (round 3)",
                    "ProToolsTrackReorder: could not put the highlight on 'NorviMove'; not committing"));
    EXPECT_EQ(countOf(KeyboardKey::escape), 1);
    // Return would commit the entry under the highlight, which is 'Top' here, so a highlight that
    // cannot be confirmed has to end in Escape.
    EXPECT_EQ(countOf(KeyboardKey::returnKey), 0);
    EXPECT_EQ(layout(), unmoved);
}

TEST_F(TrackMove, AReadSubmenuWithoutTheEntryMovesNothing) {
    showEditWindow();
    EXPECT_EQ(moveFailure("B", "Elsewhere"),
              ProToolsUIAutomationError::elementNotFound("'Move to \u203a Elsewhere'"));
    EXPECT_THAT(edit->effects(), ElementsAre("menu B", "submenu", "escape"));
    EXPECT_EQ(countOf(KeyboardKey::returnKey), 0);
    EXPECT_EQ(keysTo().size(), 6u) << "move, Right and Escape only: the entry is not typed";
    EXPECT_THAT(
        lines("ProToolsTrackReorder"),
        ElementsAre("ProToolsTrackReorder: 'Elsewhere' not among the readable 'Move to' entries [\"Top\", "
                    "\"NorviMove\"]; not typing it"));
    EXPECT_EQ(layout(), unmoved);

    // An entry holding a control character is refused before the menu opens.
    EXPECT_EQ(moveFailure("B", "Norvi\nMove"),
              ProToolsUIAutomationError::elementNotFound("'Move to \u203a Norvi\nMove'"));
    // The count still stands at the three effects of the first call; a menu opened for the second
    // name would have added to it.
    EXPECT_EQ(edit->effects().size(), 3u);
}

TEST_F(TrackMove, AMenuAwayFromTheControlFailsAfterItsTimeLimitAndIsClosed) {
    showEditWindow(Scenario{.menuAway = true});
    const auto start = clock->now();
    EXPECT_EQ(moveFailure(), ProToolsUIAutomationError::elementNotFound("name menu of track 'B'"));
    // The wait has to use up its 2.5 seconds, and everything around it, closing the menu included,
    // has to fit into less than another half second.
    EXPECT_GE(clock->now() - start, 2500ms);
    EXPECT_LT(clock->now() - start, 3000ms);
    // The menu did open, but away from the control, so it is not accepted as the menu of B. It
    // still belongs to this gesture and has to be closed by it.
    EXPECT_THAT(edit->effects(), ElementsAre("menu B", "escape"));
    EXPECT_EQ(layout(), unmoved);
}

// A gesture whose wait the caller's cancellation (a Stop) cuts short ends as an abort, as it runs under a
// job's step: no control or menu reported missing, nothing typed blindly into the menu, its menus closed.
TEST_F(TrackMove, AGestureCutShortByCancellationIsAnAbortThatClosesItsMenus) {
    const struct {
        const char* what;
        Scenario scenario;
        // Picks the gesture: a scroll to a track that does not exist, whose name control can
        // therefore never turn up, or the usual move.
        bool scrolls;
    } cases[] = {
        {"a name menu not seen yet", Scenario{.menuAway = true}, false},
        {"a submenu not seen yet", Scenario{.submenu = Scenario::Submenu::unseen}, false},
        {"a name control not found yet", Scenario{}, true},
    };
    for (const auto& c : cases) {
        freshModel();
        // Sleeps are parked before the gesture starts, so that the cancellation meets it inside
        // its wait. If time ran on, the wait would reach its limit and end as a missing element
        // or, for the unseen submenu, go on to type the name.
        parkSleeps();
        showEditWindow(c.scenario);
        auto automation = automator();
        const auto error =
            c.scrolls
                ? cancelledWhenParked(cooperative(automation.scrollSelectedTrackIntoView("Missing", false)))
                : cancelledWhenParked(cooperative(automation.moveSelectedTracks("B", "NorviMove")));
        EXPECT_TRUE(error && isAbortFailure(error)) << c.what;
        // At its limit the unseen submenu would log that the name is being typed, and the missing
        // control that none is on screen. An empty log rules out both paths.
        EXPECT_THAT(lines("ProToolsTrackReorder"), ::testing::IsEmpty()) << c.what;
        EXPECT_TRUE(run(ProToolsTrackReorder::popUpWindows(*app)).empty()) << c.what;
        EXPECT_EQ(layout(), unmoved) << c.what;
    }
}

TEST_F(TrackMove, APopUpOpenBeforeTheCallIsNeitherUsedNorClosed) {
    showEditWindow();
    // An untitled dialog, the same kind of window as a menu, whose frame covers every point from
    // the origin to 1440 by 900. Neither kind nor place sets it apart from the menu, only that it
    // was open before the call.
    Element earlier{"AXWindow", "AXDialog"};
    earlier.position = AXPoint{0, 0};
    earlier.size = AXSize{1440, 900};
    const Id open = model->addWindow(app->id(), earlier);
    move();
    EXPECT_EQ(run(ProToolsTrackReorder::popUpWindows(*app)), std::vector{node(open)});
    EXPECT_EQ(countOf(KeyboardKey::escape), 0);
    // In the moved order A, NorviMove, B, C, D the track B is at index 2, where C stood before.
    EXPECT_EQ(layout()[2], (std::pair<std::string, std::string>{"B", "NorviMove"}));
}

TEST_F(TrackMove, NoEscapeReachesAnotherApplicationThatTookTheFront) {
    const auto other = model->runApplication("com.example.Other");
    showEditWindow(Scenario{.frontOnMenu = other});
    move();
    // Both counts have to be zero: an Escape pressed now would go to the application in front,
    // where it could cancel something that has nothing to do with the menu.
    EXPECT_EQ(countOf(KeyboardKey::escape, "com.example.Other"), 0);
    EXPECT_EQ(countOf(KeyboardKey::escape), 0);
    EXPECT_THAT(
        lines("ProToolsTrackReorder"),
        Contains("ProToolsTrackReorder: Pro Tools lost the focus with a menu open; not pressing Escape into "
                 "com.example.Other"));
    EXPECT_EQ(layout(), unmoved);
}

TEST_F(TrackMove, MenusLeftOpenAfterReturnAreEscapedAndTheMoveCounts) {
    showEditWindow(Scenario{.closesOnReturn = false});
    move();
    EXPECT_THAT(
        lines("ProToolsTrackReorder"),
        Contains("ProToolsTrackReorder: the menu did not close by itself after 'Move to \u203a NorviMove'"));
    // Return has already committed the move, so the menu that stays is only cleared away, with a
    // single Escape, and the gesture does not turn into a failure.
    EXPECT_EQ(countOf(KeyboardKey::escape), 1);
    EXPECT_TRUE(run(ProToolsTrackReorder::popUpWindows(*app)).empty());
    EXPECT_EQ(layout()[2], (std::pair<std::string, std::string>{"B", "NorviMove"}));
}

// The first pass takes the shorter way round a menu of ten entries; later passes never wrap.
TEST_F(TrackMove, TheHighlightWalkTakesTheShortWayRound) {
    app = launchProTools();
    Element window{"AXWindow"};
    const Id submenu = model->addWindow(app->id(), window);
    std::vector<Id> ids;
    std::vector<std::string> entries;
    for (int i = 0; i < 10; ++i) {
        entries.push_back("F" + std::to_string(i));
        Element item{"AXMenuItem", std::nullopt, entries.back()};
        ids.push_back(model->addChild(submenu, item));
    }
    int highlight = 0;
    // Plays the menu's part: Down and Up step the highlight round the ten entries, Up as +9 so
    // that the remainder never goes negative, and the new place is published where the walk reads
    // it. Only key-downs count, or one press would step twice. It refers to locals of this body,
    // so no key may go through the model once they are gone.
    model->addInputObserver([&](const std::variant<KeyEvent, MouseEvent>& event) {
        const auto* key = std::get_if<KeyEvent>(&event);
        if (!key || !key->down) return;
        if (key->keyCode == keyCode(KeyboardKey::down)) highlight = (highlight + 1) % 10;
        if (key->keyCode == keyCode(KeyboardKey::up)) highlight = (highlight + 9) % 10;
        model->setAttribute(submenu, "AXSelectedChildren",
                            std::vector<Id>{ids[static_cast<std::size_t>(highlight)]});
    });
    struct Case {
        int start, wanted, downs, ups;
    };
    const auto env = environment();
    const ProToolsTrackReorder::Input input{
        ProToolsKeyboard{env.isFrontmost, env.frontmostBundleIdentifier, env.pressKey, env.selectAll,
                         env.typeText, env.click},
        env.pressShortcut, env.holdUserInput, env.wait.clock, env.reorderTiming};
    // The walk takes the smaller of the two distances, and Down on a tie. From 9 to 1, Down passes
    // 0 and needs 2 presses against 8 Ups. From 1 to 6 both ways need 5, so it goes Down. From 1
    // to 8, Up passes 0 and 9 and needs 3 against 7 Downs.
    for (const auto& [start, wanted, downs, ups] :
         {Case{9, 1, 2, 0}, Case{1, 6, 5, 0}, Case{7, 1, 4, 0}, Case{1, 8, 0, 3}, Case{4, 4, 0, 0}}) {
        SCOPED_TRACE(std::to_string(start) + " to " + std::to_string(wanted));
        highlight = start;
        model->setAttribute(submenu, "AXSelectedChildren",
                            std::vector<Id>{ids[static_cast<std::size_t>(start)]});
        // The model keeps the keys of the earlier cases, so each case is measured by the
        // difference.
        const auto downsBefore = countOf(KeyboardKey::down), upsBefore = countOf(KeyboardKey::up);
        EXPECT_TRUE(run(ProToolsTrackReorder::walk({wanted, entries}, node(submenu),
                                                   entries[static_cast<std::size_t>(wanted)], input)));
        EXPECT_EQ(countOf(KeyboardKey::down) - downsBefore, downs);
        EXPECT_EQ(countOf(KeyboardKey::up) - upsBefore, ups);
    }
    // Without a readable highlight the walk counts from the top and commits unverified.
    model->setAttribute(submenu, "AXSelectedChildren", kadro::AXValue());
    const auto downsBefore = countOf(KeyboardKey::down);
    EXPECT_TRUE(run(ProToolsTrackReorder::walk({6, entries}, node(submenu), "F6", input)));
    // Six presses are index 6 counted from F0. The simulated highlight still stood on F4, so they
    // leave it on F0, (4 + 6) % 10, and yet no correcting press may follow.
    EXPECT_EQ(countOf(KeyboardKey::down) - downsBefore, 6);
}

TEST_F(TrackMove, ScrollSendsTheShortcutsInOrderAndWaitsForTheControlToSettle) {
    // Replaces the session from SetUp. Ten tracks against four visible rows leave T8 out of sight
    // until the scroll.
    openTracks({"T0", "T1", "T2", "T3", "T4", "T5", "T6", "T7", "T8", "T9"}, {"T8"});
    showEditWindow(Scenario{.visibleRows = 4});
    auto automation = automator();
    EXPECT_FALSE(edit->nameControl("T8"));
    run(automation.scrollSelectedTrackIntoView("T8", false));
    EXPECT_TRUE(edit->nameControl("T8"));
    // Four rows from row 5 show T5 to T8, so the list moved just far enough for T8 to be the last
    // visible row.
    EXPECT_EQ(edit->scrollTop(), 5);
    EXPECT_THAT(shortcutsOf(), ElementsAre(std::pair{keyCode(KeyboardKey::p), EventFlags::control},
                                           std::pair{keyCode(KeyboardKey::semicolon), EventFlags::control}));
    // The pair of shortcuts steps the selection to the track above and back down, so it has to end
    // on T8 with T7 no longer selected.
    EXPECT_TRUE(session().track("T8")->selected);
    EXPECT_FALSE(session().track("T7")->selected);
    EXPECT_THAT(lines("ProToolsTrackReorder"), Not(Contains(HasSubstr("did not settle"))));

    // The first track: Control+; first, then Control+P.
    standIn.host().withSessions([](standin::SessionStore& store) {
        store.require().selectTracks({"T0"}, standin::StandInSession::SelectionMode::replace);
    });
    // The flag marks the first track. Nothing lies above T0 to step to, so the pair is reversed:
    // down to T1 and back up to T0.
    run(automation.scrollSelectedTrackIntoView("T0", true));
    EXPECT_EQ(edit->scrollTop(), 0);
    // Held in a local because the range below takes both its iterators from it; two calls would
    // give iterators into different vectors. The first scroll's shortcuts are still in front,
    // hence the last two.
    const auto shortcuts = shortcutsOf();
    EXPECT_THAT(std::vector(shortcuts.end() - 2, shortcuts.end()),
                ElementsAre(std::pair{keyCode(KeyboardKey::semicolon), EventFlags::control},
                            std::pair{keyCode(KeyboardKey::p), EventFlags::control}));
    EXPECT_EQ(
        uiFailure(automation.scrollSelectedTrackIntoView("Missing", false)),
        ProToolsUIAutomationError::elementNotFound("name control of track 'Missing' in the Edit window"));
    EXPECT_THAT(lines("ProToolsTrackReorder"),
                Contains("ProToolsTrackReorder: no name control on screen for 'Missing' after the scroll"));
}

// The same gesture over the stand-in's socket: scroll, then the move, as the live session does it.
TEST_F(TrackMove, ScrollAndMoveOverTheSocket) {
    ScratchFolder folder;
    // The variable has to be set before folder() and path() are asked for. On the way out the
    // locals go in reverse: the server before the variable, and the scratch folder last.
    ScopedEnvironment socketFolder{"KADRO_UI_SOCKET_DIR", (folder.path() / "ui").c_str()};
    standin::UISocketServer server{model, true};
    server.start(UIAutomationSocket::folder());
    showEditWindow();
    // Only the environment differs from the other tests: its client reaches the model through the
    // socket, so the server has to be started first.
    AXProToolsUIAutomator automation(
        environmentOver(std::make_shared<StandInUIClient>(UIAutomationSocket::path())));
    run(automation.scrollSelectedTrackIntoView("B", false));
    run(automation.moveSelectedTracks("B", "NorviMove"));
    // The shortcuts leave only "B" selected, so only "B" moves.
    EXPECT_EQ(ptslLayout(), (TrackLayout{{"A", ""}, {"C", ""}, {"NorviMove", ""}, {"B", "NorviMove"}, {"D", ""}}));
    // Each of the two shortcuts leaves its own scroll effect with the top row, which stays at 0
    // here.
    EXPECT_THAT(edit->effects(), ElementsAre("scroll 0", "scroll 0", "menu B", "submenu", "move NorviMove"));
}
