// Menu and window drivers and the selection-link preparation on the stand-in's Pro Tools tree.
#include "AutomationFixture.h"

#include "KadroApp/Automation/AXQuery.h"
#include "KadroApp/Automation/ProToolsMenus.h"
#include "KadroApp/Automation/ProToolsPreparation.h"
#include "KadroApp/Automation/ProToolsWindows.h"

#include "KadroShared/Core/Async/Cooperative.h"
#include "KadroShared/Core/Async/TaskFailureLog.h"

#include <gmock/gmock.h>

using namespace kadro;
using namespace kadro::testing;
using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Reaction = standin::UIModel::Reaction;

namespace {

// Adds two helpers to the shared fixture: one builds waits on the fixture's clock, so that a test
// can assert the exact pauses a driver made, the other counts presses sent to the model.
class AutomationDrivers : public AutomationFixture {
protected:
    // The default interval sets the arithmetic of the tests below: an effect delayed by 200ms
    // takes two pauses, and a one-second wait that runs out takes ten.
    ConditionWait waitOf(Duration timeout, Duration interval = 100ms) {
        return ConditionWait{timeout, interval, clock};
    }
    // Take `requestCount()` before the call under test and pass it here; 0 then shows that the
    // call read the tree without pressing.
    std::size_t presses(std::size_t since) const {
        std::size_t n = 0;
        // The bool adds 0 or 1, so reads in the request log leave the count alone.
        for (const auto& r : requestsSince(since))
            n += r.starts_with("performAction");
        return n;
    }
};

} // namespace

// Existence picks the path, not acceptance: the refused 'Delete' is still the result, and the
// ellipsis spelling is not tried after it.
TEST_F(AutomationDrivers, PressFirstPressesTheFirstPathThatExistsEvenWhenRefused) {
    const AXNode app = launchProTools();
    model->setReaction(menuItem({"Track", "Delete"}), Reaction{false});
    EXPECT_EQ(run(ProToolsMenus::pressFirst({MenuPath::deleteTrack, MenuPath::deleteTrackEllipsis}, app)),
              MenuPath::deleteTrack);
    // Now the first path leads nowhere, so the second one is pressed and returned.
    model->setDeleteItem(standin::UIModel::DeleteItem::ellipsis);
    EXPECT_EQ(run(ProToolsMenus::pressFirst({MenuPath::deleteTrack, MenuPath::deleteTrackEllipsis}, app)),
              MenuPath::deleteTrackEllipsis);
    // The exact match also shows that skipping a missing first path writes no line, as long as a
    // later path is found.
    EXPECT_THAT(lines("ProToolsMenus"),
                ElementsAre("ProToolsMenus: pressed 'Track \u203A Delete' (accepted=false)",
                            "ProToolsMenus: pressed 'Track \u203A Delete\u2026' (accepted=true)"));

    // With neither spelling present the error joins the tried paths with " / ", while the log line
    // quotes them as a list.
    model->setDeleteItem(standin::UIModel::DeleteItem::none);
    try {
        run(ProToolsMenus::pressFirst({MenuPath::deleteTrack, MenuPath::deleteTrackEllipsis}, app));
        // Without this a normal return would pass unnoticed. It is non-fatal, so the checks after
        // the try block still run.
        ADD_FAILURE() << "pressed a missing item";
    } catch (const ProToolsUIAutomationError& e) {
        EXPECT_EQ(e, ProToolsUIAutomationError::menuItemNotFound(
                         "Track \u203A Delete / Track \u203A Delete\u2026"));
    }
    EXPECT_EQ(lines("ProToolsMenus: none").back(),
              "ProToolsMenus: none of [\"Track \u203A Delete\", \"Track \u203A Delete\u2026\"] found");
    // An empty list has nothing to press and ends in the same error type, not in a default path.
    EXPECT_THROW(run(ProToolsMenus::pressFirst({}, app)), ProToolsUIAutomationError);
}

TEST_F(AutomationDrivers, SetCheckedIsConfirmedByReadingBack) {
    const AXNode app = launchProTools();
    // Ticked on the third read: two pauses of the interval.
    model->setReaction(menuItem({"Options", "Link Timeline and Edit Selection"}),
                       Reaction{true, Reaction::Effect::delayed, 200ms});
    // True means that the tick was changed and confirmed; the second call below returns false
    // because the state was already right.
    EXPECT_TRUE(
        run(ProToolsMenus::setChecked(true, MenuPath::linkTimelineAndEditSelection, app, waitOf(3s))));
    // The reads at 0ms and 100ms still find it unticked and the one at 200ms finds the tick, so
    // there is no third pause.
    EXPECT_THAT(clock->sleeps(), ElementsAre(100ms, 100ms));
    EXPECT_EQ(
        lines("ProToolsMenus").back(),
        "ProToolsMenus: 'Options \u203A Link Timeline and Edit Selection' is now ticked (accepted=true)");

    // Already so: nothing pressed.
    const auto before = requestCount();
    EXPECT_FALSE(
        run(ProToolsMenus::setChecked(true, MenuPath::linkTimelineAndEditSelection, app, waitOf(3s))));
    EXPECT_EQ(presses(before), 0u);

    // A zero time-out reads once and fails.
    model->setReaction(menuItem({"Options", "Link Timeline and Edit Selection"}),
                       Reaction{false, Reaction::Effect::delayed, 1ms});
    // The effect is due after 1ms, but a zero wait does not pause, so the single read still sees
    // the tick. The error's verb follows the wanted state: false gives "untick".
    EXPECT_EQ(
        uiFailure(ProToolsMenus::setChecked(false, MenuPath::linkTimelineAndEditSelection, app, waitOf(0s))),
        ProToolsUIAutomationError::notVerified("untick Options \u203A Link Timeline and Edit Selection"));
    EXPECT_EQ(lines("ProToolsMenus").back(),
              "ProToolsMenus: pressed 'Options \u203A Link Timeline and Edit "
              "Selection' (accepted=false) but it still reads ticked after 0.0 seconds");
    // A missing item gives nullopt and not false, so a caller can tell "not there" from
    // "unticked".
    EXPECT_EQ(run(ProToolsMenus::isChecked(MenuPath{{"Options", "Missing"}}, app)), std::nullopt);
}

// The read-back follows the item pressed; one rebuilt under a new element is found again by its path,
// and one that is gone never reads as unticked.
TEST_F(AutomationDrivers, SetCheckedReadsBackThePressedItemOrFindsItAgain) {
    const AXNode app = launchProTools();
    const std::string title = "Link Timeline and Edit Selection";
    // The menu title's first child is the menu that holds the items. The replacement has to be
    // added there to be reachable under the same path.
    const auto options = std::get<std::vector<Id>>(model->attribute(menuItem({"Options"}), "AXChildren"));
    const Id menu = options.front();
    const Id item = menuItem({"Options", title});
    // The press destroys the element the driver holds and puts an already ticked one in its place,
    // so the read-back can succeed only by looking the path up again.
    model->setPressHandler(item, [this, menu, item, title] {
        model->remove(item);
        model->addChild(menu, {.role = "AXMenuItem", .title = title, .mark = std::string("\u2713")});
    });
    EXPECT_TRUE(
        run(ProToolsMenus::setChecked(true, MenuPath::linkTimelineAndEditSelection, app, waitOf(1s))));

    // The first press gave the item a new id, so it must be looked up again before a handler is
    // attached to it.
    const Id rebuilt = menuItem({"Options", title});
    // This time nothing replaces the item. Treating its absence as "no tick" would make the untick
    // look successful; the wait has to run out instead.
    model->setPressHandler(rebuilt, [this, rebuilt] { model->remove(rebuilt); });
    EXPECT_EQ(uiFailure(ProToolsMenus::setChecked(false, MenuPath::linkTimelineAndEditSelection, app,
                                                  waitOf(300ms))),
              ProToolsUIAutomationError::notVerified("untick Options \u203A " + title));
}

// A read-back cut short by cancellation is no failed tick: an abort, and no "still reads" line.
TEST_F(AutomationDrivers, SetCheckedCancelledIsAnAbort) {
    parkSleeps();
    const AXNode app = launchProTools();
    // The press must have no effect, so that the read-back reaches a pause. An immediate tick
    // would finish the call before there was anything to cancel.
    model->setReaction(menuItem({"Options", "Link Track and Edit Selection"}),
                       Reaction{true, Reaction::Effect::absent});
    const auto error = cancelledWhenParked(
        ProToolsMenus::setChecked(true, MenuPath::linkTrackAndEditSelection, app, waitOf(3s)));
    EXPECT_TRUE(error && isAbortFailure(error));
    EXPECT_THAT(lines("ProToolsMenus: pressed"), IsEmpty());
}

TEST_F(AutomationDrivers, VideoWindowClosesFromTheMenuWithItsButtonOrIsNotOpen) {
    const AXNode app = launchProTools();
    model->setVideoOpen(true);
    // The open window shows as a tick on the menu item, so closing starts with unticking it.
    EXPECT_EQ(run(ProToolsWindows::closeVideoWindow(app, waitOf(3s))),
              ProToolsVideoWindowClosure::closedFromMenu);
    EXPECT_FALSE(model->videoOpen());

    // A Video window the menu item does not know of.
    const Id loose = model->addWindow(app.id(), Element{"AXWindow", "AXStandardWindow", "Video"});
    // The menu item is unticked here, which leaves this button as the way to close the window.
    model->setCloseButton(loose, Element{"AXButton", "AXCloseButton"});
    EXPECT_EQ(run(ProToolsWindows::closeVideoWindow(app, waitOf(3s))),
              ProToolsVideoWindowClosure::closedWithButton);

    // Both windows are gone by now. The count starts here to leave out the presses that closed
    // them.
    const auto before = requestCount();
    EXPECT_EQ(run(ProToolsWindows::closeVideoWindow(app, waitOf(3s))), ProToolsVideoWindowClosure::notOpen);
    EXPECT_EQ(presses(before), 0u);

    // A ticked item that does not untick is never followed by the close button.
    model->setVideoOpen(true);
    model->setReaction(menuItem({"Window", "Video"}), Reaction{true, Reaction::Effect::absent});
    // The error of the failed untick reaches the caller unchanged, with the menu path in it and
    // not the window.
    EXPECT_EQ(uiFailure(ProToolsWindows::closeVideoWindow(app, waitOf(1s))),
              ProToolsUIAutomationError::notVerified("untick Window \u203A Video"));
    EXPECT_TRUE(model->videoOpen());
}

TEST_F(AutomationDrivers, DialogReplacedBySameTitleIsGoneForPressButtonNotForCloseWindow) {
    const AXNode app = launchProTools();
    // The buttons stand in the order B, A while the call asks for A, B: the caller's order
    // decides, so 'A' is pressed.
    const Id alert = model->addDialog(Element{"AXWindow", "AXDialog", "Session Notes"}, {"B", "A"});
    // The last field makes a press replace the window with a new one of the same title. Both
    // buttons get it, so the outcome does not depend on which is pressed.
    for (const auto& button : run(node(alert).children()))
        model->setReaction(button.id(), Reaction{true, {}, {}, true});
    // The wait follows this very element, so a successor with the same title does not keep it
    // waiting.
    run(ProToolsWindows::pressButton({"A", "B"}, node(alert), app, waitOf(3s)));
    EXPECT_THAT(lines("ProToolsWindows"),
                ElementsAre("ProToolsWindows: pressed 'A' in 'Session Notes' (accepted=true)"));

    const auto again = run(AXQuery::window(app, "Session Notes"));
    ASSERT_TRUE(again);
    // A different id proves that the dialog was really replaced and did not just stay open.
    EXPECT_NE(again->id(), alert);
    const Id close = model->setCloseButton(again->id(), Element{"AXButton", "AXCloseButton"});
    model->setReaction(close, Reaction{true, {}, {}, true});
    // Here the window is named by its title, so the successor counts as the same window still open
    // and the wait runs out.
    EXPECT_EQ(uiFailure(ProToolsWindows::closeWindow("Session Notes", app, waitOf(2s))),
              ProToolsUIAutomationError::notVerified("close window 'Session Notes'"));
    EXPECT_EQ(lines("ProToolsWindows").back(), "ProToolsWindows: pressed the close button of 'Session Notes' "
                                               "(accepted=true) but it is still open after 2.0 seconds");
}

// Cancelled while the window closes (the import ended and stopped the alert watcher): an abort, never
// a window reported still open.
TEST_F(AutomationDrivers, PressOrCloseCancelledWhileTheWindowClosesIsAnAbort) {
    parkSleeps();
    const AXNode app = launchProTools();
    // One dialog serves both calls: neither its button nor its close button has any effect, so it
    // is still there for the second call.
    const Id dialog = model->addDialog(Element{"AXWindow", "AXDialog", "Slow"}, {"OK"});
    model->setReaction(run(node(dialog).children()).front().id(), Reaction{true, Reaction::Effect::absent});
    const Id close = model->setCloseButton(dialog, Element{"AXButton", "AXCloseButton"});
    model->setReaction(close, Reaction{true, Reaction::Effect::absent});
    // A braced list is evaluated from left to right, so the button press has been cancelled before
    // the close begins.
    const std::exception_ptr errors[] = {
        cancelledWhenParked(ProToolsWindows::pressButton({"OK"}, node(dialog), app, waitOf(3s))),
        cancelledWhenParked(ProToolsWindows::closeWindow("Slow", app, waitOf(3s))),
    };
    for (const auto& error : errors) {
        // Rethrowing a null exception_ptr is undefined, so a call that ended without an error has
        // to stop the test here.
        ASSERT_TRUE(error);
        try {
            std::rethrow_exception(error);
        } catch (const std::system_error& e) {
            EXPECT_EQ(e.code(), asio::error::operation_aborted);
        } catch (...) {
            ADD_FAILURE() << "not an abort";
        }
    }
    // The presses were accepted, yet no line exists: the drivers log a press once its wait has
    // ended, not when it is sent.
    EXPECT_THAT(lines("ProToolsWindows"), IsEmpty());
}

TEST_F(AutomationDrivers, DialogButtonErrors) {
    const AXNode app = launchProTools();
    // A dialog without a title appears as 'untitled window' in both the error and the log.
    const Id untitled = model->addDialog(Element{"AXWindow", "AXDialog"}, {"Other"});
    EXPECT_EQ(uiFailure(ProToolsWindows::pressButton({"A", "B"}, node(untitled), app, waitOf(3s))),
              ProToolsUIAutomationError::elementNotFound("button A/B of 'untitled window'"));
    EXPECT_EQ(lines("ProToolsWindows").back(),
              "ProToolsWindows: no button [\"A\", \"B\"] in 'untitled window'");

    const Id stuck = model->addDialog(Element{"AXWindow", "AXDialog", "Stuck"}, {"OK"});
    // Refused and without effect, so the dialog stays open for the full second. The same dialog
    // then serves the checks below.
    model->setReaction(run(node(stuck).children()).front().id(), Reaction{false, Reaction::Effect::absent});
    EXPECT_EQ(uiFailure(ProToolsWindows::pressButton({"OK"}, node(stuck), app, waitOf(1s))),
              ProToolsUIAutomationError::notVerified("press 'OK' in 'Stuck'"));
    // No window of that title is an ordinary false, whereas a window that is there but has no
    // close button is an error.
    EXPECT_FALSE(run(ProToolsWindows::closeWindow("Nothing", app, waitOf(1s))));
    EXPECT_EQ(uiFailure(ProToolsWindows::closeWindow("Stuck", app, waitOf(1s))),
              ProToolsUIAutomationError::elementNotFound("close button of window 'Stuck'"));
    // A zero time-out still looks once: it finds an open window and gives an empty result for a
    // missing one.
    EXPECT_EQ(run(ProToolsWindows::waitForWindow("Stuck", app, waitOf(0s)))->id(), stuck);
    EXPECT_FALSE(run(ProToolsWindows::waitForWindow("Later", app, waitOf(0s))));
    // All ten pauses come from the one-second wait on 'Stuck' (10 x 100ms). The other calls end
    // without pausing, even those given a longer time-out.
    EXPECT_THAT(clock->sleeps(),
                ElementsAre(100ms, 100ms, 100ms, 100ms, 100ms, 100ms, 100ms, 100ms, 100ms, 100ms));
}

TEST_F(AutomationDrivers, PreparationTicksOnlyWhatIsUnticked) {
    const AXNode app = launchProTools();
    // `expected` holds the links that had to be switched on, timeline before track, and `line` the
    // same list as the log prints it.
    struct Case {
        const char* name;
        bool timeline, track;
        std::vector<ProToolsSelectionLink> expected;
        const char* line;
    };
    const Case cases[] = {
        {"both ticked", true, true, {}, "[]"},
        {"track unticked",
         true,
         false,
         {ProToolsSelectionLink::trackAndEditSelection},
         "[\"Link Track and Edit Selection\"]"},
        {"both unticked",
         false,
         false,
         {ProToolsSelectionLink::timelineAndEditSelection, ProToolsSelectionLink::trackAndEditSelection},
         "[\"Link Timeline and Edit Selection\", \"Link Track and Edit Selection\"]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own start state, because the preparation before it left both links
        // ticked.
        model->setSelectionLinks(c.timeline, c.track);
        EXPECT_EQ(run(ProToolsPreparation::prepare(app, waitOf(3s))), c.expected);
        EXPECT_EQ(model->selectionLinks(), std::pair(true, true));
        EXPECT_EQ(lines("ProToolsPreparation").back(),
                  std::string("ProToolsPreparation: links ready (switched on: ") + c.line + ")");
    }
}

// A first link cut short by cancellation ends the preparation as an abort, under a caller that checks
// for cancellation itself as well: the second link is not pressed.
TEST_F(AutomationDrivers, PreparationStopsAtAnAbort) {
    parkSleeps();
    const AXNode app = launchProTools();
    model->setSelectionLinks(false, false);
    // The first link's press has no effect, which holds the preparation in that link's read-back
    // when the cancellation comes.
    model->setReaction(menuItem({"Options", "Link Timeline and Edit Selection"}),
                       Reaction{true, Reaction::Effect::absent});
    const auto error = cancelledWhenParked(cooperative(ProToolsPreparation::prepare(app, waitOf(3s))));
    EXPECT_TRUE(isAbortFailure(error));
    // The second link kept its normal reaction, so a press would have ticked it; false shows that
    // it was left alone.
    EXPECT_EQ(model->selectionLinks(), std::pair(false, false));
    EXPECT_THAT(lines("ProToolsPreparation"), IsEmpty());
}

TEST_F(AutomationDrivers, PreparationTriesTheSecondLinkAndThrowsTheFirstError) {
    const AXNode app = launchProTools();
    // The item is gone but the model still keeps the link's state, so the pairs below can go on
    // reporting it as false.
    model->remove(menuItem({"Options", "Link Timeline and Edit Selection"}));
    model->setSelectionLinks(false, false);
    EXPECT_EQ(uiFailure(ProToolsPreparation::prepare(app, waitOf(3s))),
              ProToolsUIAutomationError::menuItemNotFound("Options \u203A Link Timeline and Edit Selection"));
    // A missing first item does not stop the second link from being ticked; the error is thrown
    // after that.
    EXPECT_EQ(model->selectionLinks(), std::pair(false, true));

    model->setSelectionLinks(false, false);
    // Now both links fail, in different ways: the first is not found, the second is pressed but
    // stays unticked. The first error must win over the later one.
    model->setReaction(menuItem({"Options", "Link Track and Edit Selection"}),
                       Reaction{true, Reaction::Effect::absent});
    EXPECT_EQ(uiFailure(ProToolsPreparation::prepare(app, waitOf(0s))),
              ProToolsUIAutomationError::menuItemNotFound("Options \u203A Link Timeline and Edit Selection"));
    // The "links ready" line belongs to success alone, so a preparation that ticked one of the two
    // links writes none.
    EXPECT_THAT(lines("ProToolsPreparation"), IsEmpty());
}
