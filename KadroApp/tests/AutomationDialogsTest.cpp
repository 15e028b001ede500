// Confirmations, the automation-mismatch and frame-rate dialogs, Missing Files, the colour palette,
// the Duplicate Tracks dialog and the channel width, each driver against the stand-in's windows.
#include "AutomationFixture.h"

#include "KadroApp/Automation/AutomationText.h"
#include "KadroApp/Automation/ProToolsAutomationMismatch.h"
#include "KadroApp/Automation/ProToolsChannelWidth.h"
#include "KadroApp/Automation/ProToolsColorPalette.h"
#include "KadroApp/Automation/ProToolsConfirmations.h"
#include "KadroApp/Automation/ProToolsDuplicateTracks.h"
#include "KadroApp/Automation/ProToolsFrameRateAlert.h"
#include "KadroApp/Automation/ProToolsMissingFiles.h"

#include "StandIns/ProTools/UI/StandInGestureWindows.h"

#include "KadroShared/Core/Async/TaskFailureLog.h"

#include <gmock/gmock.h>

#include <functional>
#include <thread>

using namespace kadro;
using namespace kadro::testing;
using namespace std::chrono_literals;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Windows = standin::StandInGestureWindows;
using Reaction = standin::UIModel::Reaction;

namespace {

const std::string widthText = "Changing the channel width";

using Field = Windows::DuplicateScenario::CountField;
// Changes how the count field behaves and leaves the rest of the dialog at the scenario's
// defaults, so a failing row points at the field alone. The two helpers below do the same for the
// option boxes.
Windows::DuplicateScenario countFieldThat(Field field) {
    Windows::DuplicateScenario s;
    s.countField = field;
    return s;
}
Windows::DuplicateScenario withoutBox(std::string option) {
    Windows::DuplicateScenario s;
    s.missingOptions = {std::move(option)};
    return s;
}
// The named box does not take its tick. With `hasCancel` false the dialog has no Cancel button
// either, which leaves the driver Escape as its way out.
Windows::DuplicateScenario stuckBox(std::string option, bool hasCancel = true) {
    Windows::DuplicateScenario s;
    s.stuckOption = std::move(option);
    s.hasCancel = hasCancel;
    return s;
}
// The order is the preference: a dialog that offers both is answered with OK, even when its Yes
// button comes first. Yes is pressed where OK is absent.
const std::vector<std::string> okYes = {"OK", "Yes"};

class AutomationDialogs : public AutomationFixture {
protected:
    // Pro Tools in front over a session of three tracks, "A" and "B" selected.
    AXNode start() {
        openThreeTracksTwoSelected();
        const AXNode app = launchProTools();
        windows = std::make_shared<Windows>(model, standIn.host());
        windows->install();
        return app;
    }
    // The wait takes a copy of the `clock` pointer held now, so a wait made before a test replaces
    // the clock stays on the old one. Time-outs are counted in that clock's time, not in real
    // time.
    ConditionWait waitOf(Duration timeout, Duration interval = 100ms) const {
        return ConditionWait{timeout, interval, clock};
    }
    ConditionWait standardWait() const { return waitOf(3s); }
    // In order: 3 s for a first dialog to appear, 250 ms between passes, 2 quiet passes to finish,
    // and 60 s as the budget for the whole chain.
    static ProToolsConfirmations::QuietPolicy widthPolicy() { return {3s, 250ms, 2, 60s}; }
    ProToolsKeyboard keyboard() {
        const auto env = environment();
        return {env.isFrontmost, env.frontmostBundleIdentifier, env.pressKey, env.selectAll, env.typeText,
                env.click};
    }
    // Starts a case of a table: `lines` then shows only what comes after.
    void markLog() { logMark = log.messages({}, "automation").size(); }
    // Keeps log order, so back() is the latest matching line; callers that use front() or back()
    // rely on at least one match. The min() keeps the start iterator inside the list if the log is
    // shorter than the mark.
    std::vector<std::string> lines(std::string_view prefix = {}) const {
        const auto all = log.messages({}, "automation");
        std::vector<std::string> out;
        for (auto it = all.begin() + static_cast<std::ptrdiff_t>(std::min(logMark, all.size()));
             it != all.end(); ++it)
            if (it->starts_with(prefix)) out.push_back(*it);
        return out;
    }
    // `since` is a value of requestCount() taken earlier. Each request that starts with
    // performAction adds one, so attribute reads do not count as presses.
    std::size_t presses(std::size_t since) const {
        std::size_t n = 0;
        for (const auto& r : requestsSince(since))
            n += r.starts_with("performAction");
        return n;
    }
    std::vector<std::string> trackNames() {
        std::vector<std::string> names;
        for (const auto& t : session().tracks)
            names.push_back(t.name);
        return names;
    }
    // The mouse points delivered to any application.
    std::vector<AXPoint> clicks() const {
        // Only the button going down is kept, so a click gives one point and not a second one for
        // its release.
        std::vector<AXPoint> points;
        for (const auto& d : model->delivered())
            if (const auto* m = std::get_if<MouseEvent>(&d.event); m && m->type == MouseEvent::Type::leftDown)
                points.push_back(m->point);
        return points;
    }

    // Runs `work` until it sleeps on the parked clock `parks` times (advancing past each but the last),
    // cancels it there and runs it to its end, past any sleep it takes after that.
    template <class T> T cancelledAfterParks(asio::awaitable<T> work, int parks) {
        // The completion handler writes to the locals below by reference, and the signal has to
        // live as long as the work that is bound to its slot. This is why the work is driven to
        // its end before the function returns.
        asio::cancellation_signal signal;
        std::optional<T> result;
        std::exception_ptr error;
        bool done = false;
        // An earlier run that used up its work leaves the io_context stopped, and poll() would
        // then return at once without starting the coroutine.
        io.restart();
        asio::co_spawn(io, std::move(work),
                       asio::bind_cancellation_slot(signal.slot(), [&](std::exception_ptr e, T value) {
                           done = true;
                           error = e;
                           result = value;
                       }));
        // `asked` is read before the clock moves, so the inner loop waits for a new sleep and not
        // for the one just released. With `parks` = 2 the first sleep is let through by its own
        // length, and the cancellation lands in the second.
        for (int park = 1; park <= parks; ++park) {
            const auto asked = clock->sleeps().size();
            if (park > 1) clock->advance(clock->sleeps().back());
            // Bounded in real time, at 1 ms a turn for 5000 turns, so work that ends early or does
            // not sleep again fails the check below instead of hanging the test.
            for (int i = 0;
                 i < 5000 && !done && (clock->sleeps().size() == asked || clock->parkedSleeps() == 0); ++i) {
                io.poll();
                std::this_thread::sleep_for(1ms);
            }
            EXPECT_EQ(clock->parkedSleeps(), 1u) << "park " << park;
        }
        // Emitted while the work is suspended in its sleep, so the cancellation reaches that wait.
        // The restart is needed again because a poll() that finds no work left stops the context.
        signal.emit(asio::cancellation_type::terminal);
        io.restart();
        // Cancelled work may still sleep while it winds down. Nobody else moves the parked clock,
        // so each such sleep is advanced by its own length here.
        for (int i = 0; i < 5000 && !done; ++i) {
            io.poll();
            if (clock->parkedSleeps() > 0) clock->advance(clock->sleeps().back());
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_TRUE(done);
        // An exception of the work reaches the caller as if it had been awaited directly. The
        // value passed along with an exception carries no result, so it must not be looked at
        // first.
        if (error) std::rethrow_exception(error);
        return result.value_or(T{});
    }

    // Replaced by each start(); scenarios and effects belong to the object of the latest call.
    std::shared_ptr<Windows> windows;
    // Index into the log's "automation" messages from which lines() reads. At 0 the whole test's
    // log is seen, which is what tests without markLog() get.
    std::size_t logMark = 0;
};

} // namespace

// ---- confirmations

TEST_F(AutomationDialogs, ConfirmationDialogsAreRecognisedByMessageAndButtonNeverInMainWindows) {
    const AXNode app = start();
    // What the rows pin down: the message is compared without regard to case and with curly
    // apostrophes taken as straight ones. The "Edit:" and "Mix:" titles that mark a main window
    // are case-sensitive, so "edit: lower case" is still a dialog. One of the accepted buttons
    // must be there, and an empty search text matches nothing rather than everything.
    const struct {
        const char* title;
        const char* message;
        std::vector<std::string> buttons;
        std::string mentioning;
        bool listed;
    } cases[] = {
        {"", "Changing the channel width is final.", {"OK"}, widthText, true},
        {"", "CHANGING THE CHANNEL WIDTH", {"Yes", "No"}, widthText, true},
        {"Edit: Reel 1", "Changing the channel width", {"OK"}, widthText, false},
        {"Session Mix: 2", "Changing the channel width", {"OK"}, widthText, false},
        {"edit: lower case", "Changing the channel width", {"OK"}, widthText, true},
        {"", "Changing the channel width", {"Cancel"}, widthText, false},
        {"", "Something else", {"OK"}, widthText, false},
        {"", "Change the session\u2019s frame rate?", {"OK"}, "change the session's frame rate", true},
        {"", "change the session's frame rate", {"OK"}, "Change the Session\u2018s Frame Rate", true},
        {"", "Changing the channel width", {"OK"}, "", false},
    };
    for (const auto& c : cases) {
        const Id window = windows->raiseMessageWindow(c.title, c.message, c.buttons);
        const auto found = run(ProToolsConfirmations::dialogs(app, c.mentioning, okYes));
        EXPECT_EQ(found.size(), c.listed ? 1u : 0u) << c.title << " / " << c.message;
        // Removed before the next row, since a window left open would be counted in that row's
        // result.
        model->remove(window);
    }

    // A button deeper than three levels does not count; the text of its own level does.
    const Id deep = windows->raiseMessageWindow("", "Changing the channel width", {});
    Id at = deep;
    // The groups take levels 1 to 3 below the window, which puts the button added after the loop
    // on level 4, one too deep to be found.
    for (int level = 0; level < 3; ++level)
        at = model->addChild(at, Element{"AXGroup"});
    model->addChild(at, Element{"AXButton", std::nullopt, "OK"});
    EXPECT_THAT(run(ProToolsConfirmations::dialogs(app, widthText, okYes)), IsEmpty());
    EXPECT_EQ(run(ProToolsConfirmations::text(node(deep))), "Changing the channel width");
}

TEST_F(AutomationDialogs, AcceptUntilQuietSettlesAfterQuietRoundsOrTheBudget) {
    // A pass answers what is open, and a sleep separates it from the next. One dialog: answered at
    // 0 ms, quiet at 250 and 500 ms, so two sleeps. If none ever opens, the 3 s limit applies
    // instead of the quiet rounds: 12 sleeps of 250 ms. In the endless row, passes at 0, 250, 500,
    // 750 and 1000 ms answer five dialogs before the 1 s budget ends it. With 0 quiet rounds there
    // is no pass at all.
    const struct {
        const char* what;
        std::vector<std::vector<std::string>> dialogs; // open at the start
        Windows::WidthScenario chain;                  // behind Track › Change Track Width
        // The chain opens from the menu item, so its rows need the press; the other rows raise
        // their windows directly.
        bool pressMenu;
        ProToolsConfirmations::QuietPolicy policy;
        std::int64_t answered;
        // Compared with everything the clock has recorded, so an extra or a missing pass fails the
        // row even when the number of answers is right.
        std::vector<Duration> sleeps;
        std::string lastLine;
    } cases[] = {
        {"nothing opens",
         {},
         {},
         false,
         widthPolicy(),
         0,
         {250ms, 250ms, 250ms, 250ms, 250ms, 250ms, 250ms, 250ms, 250ms, 250ms, 250ms, 250ms},
         "ProToolsConfirmations: no dialog mentioning 'Changing the channel width' within 3.0 seconds"},
        {"one, two quiet passes",
         {{"OK", "Cancel"}},
         {},
         false,
         widthPolicy(),
         1,
         {250ms, 250ms},
         "ProToolsConfirmations: answered 1 dialog(s) mentioning 'Changing the channel width'"},
        {"two at once in one pass",
         {{"OK"}, {"Yes", "OK"}},
         {},
         false,
         widthPolicy(),
         2,
         {250ms, 250ms},
         "ProToolsConfirmations: answered 2 dialog(s) mentioning 'Changing the channel width'"},
        {"quiet after one round",
         {{"OK"}},
         {},
         false,
         {3s, 250ms, 1, 60s},
         1,
         {250ms},
         "ProToolsConfirmations: answered 1 dialog(s) mentioning 'Changing the channel width'"},
        {"no quiet rounds",
         {{"OK"}},
         {},
         false,
         {3s, 250ms, 0, 60s},
         0,
         {},
         "ProToolsConfirmations: answered 0 dialog(s) mentioning 'Changing the channel width'"},
        {"OK then a Yes-only one",
         {},
         {{Windows::Confirmation{}, {"Changing the channel width, really?", {"Yes"}}}},
         true,
         widthPolicy(),
         2,
         {250ms, 250ms, 250ms},
         "ProToolsConfirmations: answered 2 dialog(s) mentioning 'Changing the channel width'"},
        {"endless",
         {},
         {{Windows::Confirmation{}}, true},
         true,
         {3s, 250ms, 2, 1s},
         5,
         {250ms, 250ms, 250ms, 250ms},
         "ProToolsConfirmations: answered 5 dialog(s) mentioning 'Changing the channel width'"},
    };
    for (const auto& c : cases) {
        freshModel();
        markLog();
        const AXNode app = start();
        for (const auto& buttons : c.dialogs)
            windows->raiseMessageWindow("", "Changing the channel width of 2 tracks", buttons);
        // Set before the menu press below, because that press is what opens the chain's first
        // confirmation.
        windows->setWidthScenario(c.chain);
        if (c.pressMenu) model->performAction(menuItem({"Track", "Change Track Width", "Stereo"}), "AXPress");
        const auto answered = run(
            ProToolsConfirmations::acceptUntilQuiet(widthText, okYes, app, c.policy, clock, standardWait()));
        EXPECT_EQ(answered, c.answered) << c.what;
        EXPECT_EQ(clock->sleeps(), c.sleeps) << c.what;
        EXPECT_EQ(lines("ProToolsConfirmations").back(), c.lastLine) << c.what;
        // With 0 quiet rounds the dialog is left open on purpose, and the rows with no starting
        // dialogs have nothing of this kind to check; the endless one still has a confirmation
        // open when it stops.
        if (c.policy.quietRounds > 0 && !c.dialogs.empty()) {
            EXPECT_THAT(run(ProToolsConfirmations::dialogs(app, widthText, okYes)), IsEmpty()) << c.what;
        }
    }
    // The mark still stands at the start of the last row, the endless one, so this sees that row's
    // lines alone and expects the warning once.
    EXPECT_EQ(lines("ProToolsConfirmations: still"),
              std::vector<std::string>{"ProToolsConfirmations: still answering 'Changing the channel width' "
                                       "dialogs after 1.0 seconds; stopping"});
}

TEST_F(AutomationDialogs, PreferredLabelIsPressedAndAFailedPressIsThrownAfterTheRest) {
    const AXNode app = start();
    // Yes comes first in the window but second in `okYes`; the log line checked below shows that
    // the preference decides, not the position.
    windows->raiseMessageWindow("", "Changing the channel width", {"Yes", "OK"});
    EXPECT_EQ(run(ProToolsConfirmations::acceptAll(widthText, okYes, app, standardWait())), 1);
    EXPECT_EQ(lines("ProToolsWindows").back(),
              "ProToolsWindows: pressed 'OK' in 'untitled window' (accepted=true)");
    EXPECT_EQ(run(app.windows()).size(), 1u);

    // The first pass's press is not confirmed; the later passes go on until quiet, then it is thrown.
    windows->raiseFrameRateAlert(1);
    EXPECT_EQ(uiFailure(ProToolsConfirmations::acceptUntilQuiet("frame rate", {"OK"}, app, widthPolicy(),
                                                                clock, standardWait())),
              ProToolsUIAutomationError::notVerified("press 'OK' in 'untitled window'"));
    // One effect means that the second press got through and was not repeated. Since the call
    // throws, it writes no summary line, which the next check confirms.
    EXPECT_THAT(windows->effects(), ElementsAre("frame rate answered"));
    EXPECT_THAT(lines("ProToolsConfirmations"), IsEmpty());
}

// ---- automation mismatch

TEST_F(AutomationDialogs, AutomationMismatchAnswersEachOpenDialogOnce) {
    const AXNode app = start();
    // With no dialog open the result is 0 and the log stays silent.
    EXPECT_EQ(run(ProToolsAutomationMismatch::dismiss(app, standardWait())), 0);
    EXPECT_THAT(lines("ProToolsAutomationMismatch"), IsEmpty());

    windows->raiseAutomationMismatch();
    windows->raiseAutomationMismatch();
    // Two windows that must survive: this one has no OK button, and the next mentions automation
    // but has an Edit window's title.
    const Id cancelOnly = windows->raiseAutomationMismatch({"Cancel"});
    const Id edit = windows->raiseMessageWindow("Edit: Reel 1", "automation", {"OK"});
    EXPECT_EQ(run(ProToolsAutomationMismatch::dismiss(app, standardWait())), 2);
    EXPECT_THAT(lines("ProToolsAutomationMismatch"),
                ElementsAre("ProToolsAutomationMismatch: answered OK to 2 automation dialog(s)"));
    const auto open = run(app.windows());
    EXPECT_NE(std::find(open.begin(), open.end(), node(cancelOnly)), open.end());
    EXPECT_NE(std::find(open.begin(), open.end(), node(edit)), open.end());

    // The first one's press is not confirmed: the second is still pressed, then the error comes.
    const Id stuck = windows->raiseAutomationMismatch();
    // The last child of the window is its button. Its press is accepted and yet has no effect,
    // which is the case where the driver must not trust the accepted flag.
    model->setReaction(run(node(stuck).children()).back().id(), Reaction{true, Reaction::Effect::absent});
    windows->raiseAutomationMismatch();
    EXPECT_EQ(uiFailure(ProToolsAutomationMismatch::dismiss(app, standardWait())),
              ProToolsUIAutomationError::notVerified("press 'OK' in 'untitled window'"));
    // The one left is the stuck dialog, so the second was answered although the first had failed.
    // The Cancel-only and Edit windows still open do not match this search.
    EXPECT_EQ(run(ProToolsConfirmations::dialogs(app, "automation", {"OK"})).size(), 1u);
}

// ---- frame-rate alert

TEST_F(AutomationDialogs, FrameRateWatchAnswersUntilTheBudgetRunsOut) {
    // Watches for 5 s in all and looks every 500 ms.
    const ProToolsFrameRateAlert::Policy policy{5s, 500ms};
    // A negative `ignoredPresses` raises no alert at all, while 0 raises one that closes at the
    // first press. A press that fails to close the alert is logged and tried again, not thrown as
    // acceptUntilQuiet does, and it is not counted: stuck once, then closed, gives 1 answer and 1
    // error line.
    const struct {
        const char* what;
        int ignoredPresses;
        int reopenings;
        std::int64_t answered;
        std::vector<std::string> errors;
    } cases[] = {
        {"none", -1, 0, 0, {}},
        {"answered once", 0, 0, 1, {}},
        {"reopened, counted twice", 0, 1, 2, {}},
        {"stuck once, tried again",
         1,
         0,
         1,
         {"ProToolsFrameRateAlert: the alert did not close (notVerified(action: \"press 'OK' in 'untitled "
          "window'\")); trying again"}},
    };
    for (const auto& c : cases) {
        freshModel();
        markLog();
        const AXNode app = start();
        if (c.ignoredPresses >= 0) windows->raiseFrameRateAlert(c.ignoredPresses, c.reopenings);
        EXPECT_EQ(run(ProToolsFrameRateAlert::watch(app, policy, clock, standardWait())), c.answered)
            << c.what;
        EXPECT_EQ(lines("ProToolsFrameRateAlert: answered").size(), static_cast<std::size_t>(c.answered))
            << c.what;
        EXPECT_EQ(lines("ProToolsFrameRateAlert: the"), c.errors) << c.what;
        // The watch lasts its full 5 s in each row, including those where the alert was answered
        // early, because an alert may come back.
        EXPECT_EQ(lines("ProToolsFrameRateAlert: watcher").back(),
                  "ProToolsFrameRateAlert: watcher stopped after 5.0 seconds (answered " +
                      std::to_string(c.answered) + ")")
            << c.what;
        EXPECT_EQ(run(ProToolsFrameRateAlert::alert(app)), std::nullopt) << c.what;
    }
}

TEST_F(AutomationDialogs, FrameRateWatchStopsWithItsTaskAndLeavesOtherAlertsAlone) {
    parkSleeps();
    const AXNode app = start();
    windows->raiseFrameRateAlert(0, 1);
    const Id cancelOnly = windows->raiseMessageWindow("", "Change the session's frame rate?", {"Cancel"});
    const ProToolsFrameRateAlert::Policy policy{180s, 500ms};
    // Two sleeps give the watch its turns for the alert and for its one reopening. On cancellation
    // it returns the count so far rather than throwing, and it logs a different line from the one
    // for a spent budget.
    EXPECT_EQ(cancelledAfterParks(ProToolsFrameRateAlert::watch(app, policy, clock, standardWait()), 2), 2);
    EXPECT_EQ(
        lines("ProToolsFrameRateAlert: watcher"),
        std::vector<std::string>{"ProToolsFrameRateAlert: watcher stopped with the import (answered 2)"});
    // The Cancel-only window carries the alert's text but no OK, so it has to be still there.
    EXPECT_EQ(run(app.windows()).back(), node(cancelOnly));
}

// The import ends, and stops the watch, while the alert it pressed is closing: no failure is logged.
TEST_F(AutomationDialogs, FrameRateWatchStoppedWhileTheAlertClosesLogsNoFailure) {
    parkSleeps();
    const AXNode app = start();
    const Id alert = windows->raiseFrameRateAlert();
    // The press is accepted but the alert closes 50 ms later. The watch is therefore asleep
    // waiting for the closing when it first parks, and the cancellation falls into that wait.
    model->setReaction(run(node(alert).children()).back().id(), Reaction{true, Reaction::Effect::delayed, 50ms});
    const ProToolsFrameRateAlert::Policy policy{180s, 500ms};
    EXPECT_GE(cancelledAfterParks(ProToolsFrameRateAlert::watch(app, policy, clock, standardWait()), 1), 1);
    EXPECT_THAT(lines("ProToolsWindows: pressed 'OK'"),
                Each("ProToolsWindows: pressed 'OK' in 'untitled window' (accepted=true)"));
    // This prefix is that of the "the alert did not close" line. Being stopped in the middle of a
    // check must not be reported as a check that failed.
    EXPECT_THAT(lines("ProToolsFrameRateAlert: the"), IsEmpty());
    EXPECT_EQ(run(ProToolsFrameRateAlert::alert(app)), std::nullopt);
}

// ---- Missing Files

TEST_F(AutomationDialogs, MissingFilesTakesTheFirstOfferedChoiceInPreferenceOrder) {
    using Choice = MissingFilesChoice;
    const std::string relink = "Automatically Find & Relink";
    // Preferring automatic relinking falls back to Skip All, but preferring Skip All does not fall
    // back to relinking: with the relink button alone the answer is an error. Titles are compared
    // with the surrounding blanks and tabs removed. The error names Skip All, the last choice
    // tried, in both failing rows.
    const struct {
        Choice preferring;
        std::vector<std::string> radios;
        std::optional<Choice> given;
        std::optional<std::string> missing;
    } cases[] = {
        {Choice::automaticRelink, {relink, "Skip All"}, Choice::automaticRelink, {}},
        {Choice::automaticRelink, {"Skip All"}, Choice::skipAll, {}},
        {Choice::skipAll, {relink, "Skip All"}, Choice::skipAll, {}},
        {Choice::automaticRelink, {"\t" + relink + "  "}, Choice::automaticRelink, {}},
        {Choice::skipAll, {relink}, {}, "radio button 'Skip All' of window 'Missing Files'"},
        {Choice::automaticRelink, {"Relink..."}, {}, "radio button 'Skip All' of window 'Missing Files'"},
    };
    for (const auto& c : cases) {
        freshModel();
        const AXNode app = start();
        windows->raiseMissingFiles({c.radios, false, 0});
        // Creating the awaitable runs nothing yet; the driver starts in whichever branch below
        // takes it. It can be consumed once, hence the moves.
        auto answering = ProToolsMissingFiles::answer(app, c.preferring, waitOf(10s, 500ms), standardWait());
        if (c.missing) {
            EXPECT_EQ(uiFailure(std::move(answering)),
                      ProToolsUIAutomationError::elementNotFound(*c.missing));
            EXPECT_EQ(run(app.windows()).size(), 2u) << "left open for the user";
        } else {
            EXPECT_EQ(run(std::move(answering)), c.given);
            EXPECT_EQ(run(app.windows()).size(), 1u);
        }
    }
    // The last row preferred relinking, so the line lists both choices in the order in which they
    // were tried.
    EXPECT_EQ(lines("ProToolsMissingFiles: the").back(),
              "ProToolsMissingFiles: the Missing Files window has none of [\"Automatically Find & Relink\", "
              "\"Skip All\"]; leaving it to the user");
}

TEST_F(AutomationDialogs, MissingFilesReadsTheRadioBackAndReturnsNoneWhenNothingOpens) {
    const AXNode app = start();
    // The Edit window with nothing in front: the wait ends at its first check, not at the bound.
    const auto started = clock->now();
    EXPECT_EQ(run(ProToolsMissingFiles::answer(app, MissingFilesChoice::skipAll, waitOf(10s, 500ms),
                                               standardWait())),
              std::nullopt);
    EXPECT_EQ(clock->now() - started, 0ms);
    EXPECT_EQ(lines("ProToolsMissingFiles").back(),
              "ProToolsMissingFiles: no Missing Files window: Pro Tools shows the import's outcome without it");

    // Another dialog in front keeps the wait to its bound.
    const Id alert = windows->raiseFrameRateAlert();
    EXPECT_EQ(run(ProToolsMissingFiles::answer(app, MissingFilesChoice::skipAll, waitOf(10s, 500ms),
                                               standardWait())),
              std::nullopt);
    EXPECT_EQ(lines("ProToolsMissingFiles").back(),
              "ProToolsMissingFiles: no Missing Files window within 10.0 seconds");

    // The window comes after a check that found another dialog in front: it is still answered.
    parkSleeps();
    // The outer optional tells whether the driver has finished, the inner one what it answered, so
    // "still waiting" and "finished without a window" stay apart.
    std::optional<std::optional<MissingFilesChoice>> given;
    io.restart();
    // Spawned instead of passed to run(), because the windows have to change while the driver is
    // suspended between two checks.
    asio::co_spawn(io,
                   ProToolsMissingFiles::answer(app, MissingFilesChoice::skipAll, waitOf(10s, 500ms),
                                                standardWait()),
                   [&](std::exception_ptr, std::optional<MissingFilesChoice> choice) { given = choice; });
    for (int i = 0; i < 5000 && clock->parkedSleeps() == 0; ++i) {
        io.poll();
        std::this_thread::sleep_for(1ms);
    }
    // Both changes are made with no poll() between them. If the driver looked while the Edit
    // window stood alone, it would take that as the end of the wait and answer none, as in the
    // first check of this test.
    model->remove(alert);
    windows->raiseMissingFiles({{"Skip All"}, false, 0});
    // One interval of the 10 s wait, enough to wake the driver for its next check.
    clock->advance(500ms);
    for (int i = 0; i < 5000 && !given; ++i) {
        io.poll();
        if (clock->parkedSleeps() > 0) clock->advance(100ms);
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(given, std::optional(std::optional(MissingFilesChoice::skipAll)));
    // The old clock holds each sleep until somebody advances it, and run() below has nobody to do
    // that. The waits made from here on take the new clock.
    clock = std::make_shared<ManualClock>();

    // A button titled Skip All is no radio button; the radio never reads selected.
    const Id window = windows->raiseMissingFiles({{"Skip All"}, true, 0});
    model->addChild(window, Element{"AXButton", std::nullopt, "Skip All"});
    EXPECT_EQ(
        uiFailure(ProToolsMissingFiles::answer(app, MissingFilesChoice::skipAll, waitOf(1s), standardWait())),
        ProToolsUIAutomationError::notVerified("select 'Skip All' in 'Missing Files'"));
    EXPECT_EQ(lines("ProToolsMissingFiles").back(),
              "ProToolsMissingFiles: pressed 'Skip All' (accepted=true) but it does not read selected");
    model->remove(window);

    // Already selected: OK only.
    const Id selected = windows->raiseMissingFiles({{"Skip All"}, false, 0});
    // The radio buttons sit in a group that is the window's second child. Setting the value to 1
    // makes this one read as selected before the driver looks.
    const Id radio = run(run(node(selected).children())[1].children()).front().id();
    model->setAttribute(radio, "AXValue", 1.0);
    const auto before = requestCount();
    EXPECT_EQ(run(ProToolsMissingFiles::answer(app, MissingFilesChoice::automaticRelink, waitOf(1s),
                                               standardWait())),
              MissingFilesChoice::skipAll);
    // The single press is OK: a radio button that already reads selected is not pressed again.
    // Relinking was preferred but not offered, so the answer is Skip All.
    EXPECT_EQ(presses(before), 1u);
    EXPECT_EQ(lines("ProToolsMissingFiles").back(), "ProToolsMissingFiles: answered Skip All \u2192 OK");
}

// ---- colour palette

TEST_F(AutomationDialogs, EachWayToTheSwatchPaintsTheSelection) {
    using Way = Windows::PaletteWay;
    // Each row leaves one way to reach the swatch working, and the driver has to report that way
    // both in its result and in the log.
    const struct {
        Way way;
        ProToolsPaletteClick click;
        const char* line;
    } cases[] = {
        {Way::pressedCell, ProToolsPaletteClick::pressedCell, "ProToolsColorPalette: cell 2_14 pressed"},
        {Way::clickedCell, ProToolsPaletteClick::clickedCell,
         "ProToolsColorPalette: cell 2_14 clicked at its own frame"},
        {Way::clickedGrid, ProToolsPaletteClick::clickedGrid,
         "ProToolsColorPalette: cell 2_14 clicked on the table's grid"},
        {Way::clickedV1Offset, ProToolsPaletteClick::clickedV1Offset,
         "ProToolsColorPalette: cell 2_14 clicked at V1's fixed offsets"},
    };
    for (const auto& c : cases) {
        freshModel();
        const AXNode app = start();
        windows->setPaletteScenario({c.way});
        EXPECT_EQ(run(ProToolsColorPalette::click(2, 14, app, keyboard(), standardWait())), c.click);
        EXPECT_EQ(lines("ProToolsColorPalette").back(), c.line);
        const auto tracks = session().tracks;
        // Rows and columns count from 1 and the colour index from 0, with 23 columns to a row:
        // cell 2_14 is 1 × 23 + 13 = 36, and cell 3_23 further down is 2 × 23 + 22 = 68. The third
        // track is not selected and must keep no colour.
        EXPECT_EQ(tracks[0].colorIndex, 36) << c.line;
        EXPECT_EQ(tracks[1].colorIndex, 36) << c.line;
        EXPECT_EQ(tracks[2].colorIndex, std::nullopt) << c.line;
        EXPECT_TRUE(windows->paletteWindow()) << "left open";
        // A second colour with the palette open: no menu press.
        const auto before = requestCount();
        run(ProToolsColorPalette::click(3, 23, app, keyboard(), standardWait()));
        EXPECT_EQ(session().tracks[0].colorIndex, 68) << c.line;
        for (const auto& r : requestsSince(before))
            EXPECT_NE(r,
                      "performAction " + std::to_string(menuItem({"Window", "Color Palette"})) + " AXPress");
    }
}

TEST_F(AutomationDialogs, PaletteGeometryAndAddressErrors) {
    using Way = Windows::PaletteWay;
    const AXNode app = start();
    // A table at (100, 200) of 460 × 51: row 2, column 3 at (150, 225.5).
    windows->setPaletteScenario({Way::clickedGrid, {50, 150}, {50, 50}, {460, 51}});
    EXPECT_EQ(run(ProToolsColorPalette::click(2, 3, app, keyboard(), standardWait())),
              ProToolsPaletteClick::clickedGrid);
    EXPECT_EQ(clicks().back(), (AXPoint{150, 225.5}));
    // Row 4 lies outside the grid, and the error gives the grid's size because the table could be
    // read. Without a table, as with column 24 below, the message has no size to give.
    EXPECT_EQ(uiFailure(ProToolsColorPalette::click(4, 2, app, keyboard(), standardWait())),
              ProToolsUIAutomationError::elementNotFound("Color Palette cell 4_2 (grid 3\u00D723)"));
    EXPECT_TRUE(run(ProToolsColorPalette::close(app, standardWait())));
    EXPECT_EQ(lines("ProToolsColorPalette").back(), "ProToolsColorPalette: palette closed");

    // No table: the window at (300, 100) gives row 3, column 1 at (320, 199).
    windows->setPaletteScenario({Way::clickedV1Offset, {300, 100}});
    EXPECT_EQ(run(ProToolsColorPalette::click(3, 1, app, keyboard(), standardWait())),
              ProToolsPaletteClick::clickedV1Offset);
    EXPECT_EQ(clicks().back(), (AXPoint{320, 199}));
    EXPECT_EQ(session().tracks[0].colorIndex, 46);
    EXPECT_EQ(uiFailure(ProToolsColorPalette::click(1, 24, app, keyboard(), standardWait())),
              ProToolsUIAutomationError::elementNotFound("Color Palette cell 1_24"));
    EXPECT_EQ(lines("ProToolsColorPalette").back(),
              "ProToolsColorPalette: no address for cell 1_24 (table missing)");

    // Row 0 fails before the palette is touched; a closed palette is not closed again.
    EXPECT_TRUE(run(ProToolsColorPalette::close(app, standardWait())));
    // Counted after the palette was closed, so the 0 presses expected below cover the menu item as
    // well: an invalid row is refused before the palette is opened.
    const auto before = requestCount();
    EXPECT_EQ(uiFailure(ProToolsColorPalette::click(0, 5, app, keyboard(), standardWait())),
              ProToolsUIAutomationError::elementNotFound("Color Palette cell 0_5"));
    EXPECT_FALSE(run(ProToolsColorPalette::close(app, standardWait())));
    EXPECT_EQ(presses(before), 0u);

    // Another application in front: nothing is clicked anywhere.
    windows->setPaletteScenario({Way::clickedCell});
    otherApplication("com.example.Finder", true);
    // clicks() gathers the points of any application, so an unchanged count shows that the one now
    // in front received nothing either. The colour checked after it is still 46, from cell 3_1 (2
    // × 23 + 0).
    const auto clicked = clicks().size();
    EXPECT_EQ(uiFailure(ProToolsColorPalette::click(1, 1, app, keyboard(), standardWait())),
              ProToolsUIAutomationError::notFrontmost("com.example.Finder"));
    EXPECT_EQ(clicks().size(), clicked);
    EXPECT_EQ(session().tracks[0].colorIndex, 46);
}

TEST_F(AutomationDialogs, PaletteThatDoesNotOpenIsNotVerified) {
    const AXNode app = start();
    // The press is refused and no window follows. The driver still waits its 3 s and judges by the
    // missing window, so the error speaks of the window and the refusal appears in the log.
    model->setReaction(menuItem({"Window", "Color Palette"}), Reaction{false, Reaction::Effect::absent});
    EXPECT_EQ(uiFailure(ProToolsColorPalette::click(1, 1, app, keyboard(), standardWait())),
              ProToolsUIAutomationError::notVerified("open the Color Palette window"));
    EXPECT_EQ(lines("ProToolsColorPalette").back(), "ProToolsColorPalette: pressed Window \u203A Color "
                                                    "Palette (accepted=false), no window after 3.0 seconds");
}

// ---- Duplicate Tracks

TEST_F(AutomationDialogs, DuplicateWritesOrTypesTheCountTicksTheOptionsAndMakesTheCopies) {
    // An option box that the dialog lacks is returned by name and is no error; the copies are
    // still made. `typed` says whether the driver had to fall back to the keyboard, which it does
    // when a written count is refused or does not read back.
    const struct {
        const char* what;
        Windows::DuplicateScenario scenario;
        std::vector<std::string> missing;
        bool typed;
    } cases[] = {
        {"written", {}, {}, false},
        {"typed after an ignored write", countFieldThat(Field::ignoresWrites), {}, true},
        {"typed after a refused write", countFieldThat(Field::refusesWrites), {}, true},
        {"no Markers box", withoutBox("Markers"), {"Markers"}, false},
    };
    for (const auto& c : cases) {
        freshModel();
        markLog();
        const AXNode app = start();
        windows->setDuplicateScenario(c.scenario);
        EXPECT_EQ(run(ProToolsDuplicateTracks::duplicate(2, app, keyboard(), standardWait())), c.missing)
            << c.what;
        // Copies follow their own source, so the new names are interleaved; the unselected "C"
        // gets none.
        EXPECT_EQ(trackNames(),
                  (std::vector<std::string>{"A", "A.dup1", "A.dup2", "B", "B.dup1", "B.dup2", "C"}))
            << c.what;
        // The line about the count appears just when it was typed, so its absence shows that the
        // direct write was enough.
        EXPECT_EQ(lines("ProToolsDuplicateTracks: the count").size(), c.typed ? 1u : 0u) << c.what;
        EXPECT_EQ(lines("ProToolsDuplicateTracks").back(),
                  "ProToolsDuplicateTracks: 2 copies asked (options missing: " +
                      AutomationText::list(c.missing) + ")")
            << c.what;
    }
}

TEST_F(AutomationDialogs, DuplicateThatCannotBeSetCancelsAndNamesIt) {
    // Each row stops the driver at a different step after the dialog has opened. The dialog must
    // then be closed without making copies, and the error must name the step that failed, not the
    // closing.
    const struct {
        const char* what;
        Windows::DuplicateScenario scenario;
        bool otherInFront;
        ProToolsUIAutomationError error;
        const char* closedBy;
    } cases[] = {
        {"wrong read-back", countFieldThat(Field::ignoresTyping), false,
         ProToolsUIAutomationError::notVerified("set the 'Duplicate Tracks' count to 3 (reads '1')"),
         "cancel"},
        {"stuck box", stuckBox("Sends"), false,
         ProToolsUIAutomationError::notVerified("tick 'Sends' in 'Duplicate Tracks'"), "cancel"},
        {"no count field", countFieldThat(Field::missing), false,
         ProToolsUIAutomationError::elementNotFound("count field of 'Duplicate Tracks'"), "cancel"},
        {"no Cancel, Escape closes", stuckBox("Markers", false), false,
         ProToolsUIAutomationError::notVerified("tick 'Markers' in 'Duplicate Tracks'"), "escape"},
        {"typing with another application in front", countFieldThat(Field::refusesWrites), true,
         ProToolsUIAutomationError::notFrontmost("com.example.Finder"), "cancel"},
    };
    for (const auto& c : cases) {
        freshModel();
        markLog();
        const AXNode app = start();
        // Done after start(), which puts Pro Tools in front. The count field in this row refuses
        // writes, so the driver has to type, and typing is refused while another application would
        // receive the keys.
        if (c.otherInFront) otherApplication("com.example.Finder", true);
        windows->setDuplicateScenario(c.scenario);
        EXPECT_EQ(uiFailure(ProToolsDuplicateTracks::duplicate(3, app, keyboard(), standardWait())), c.error)
            << c.what;
        // Exactly one effect: the dialog was left once, by Cancel or by Escape where it has no
        // Cancel, and was not confirmed.
        EXPECT_EQ(windows->effects(), std::vector<std::string>{c.closedBy}) << c.what;
        EXPECT_EQ(trackNames(), (std::vector<std::string>{"A", "B", "C"})) << c.what;
        EXPECT_EQ(lines("ProToolsDuplicateTracks: cancelling").size(), 1u) << c.what;
    }
}

TEST_F(AutomationDialogs, DuplicateWindowThatNeverOpensIsNotCancelled) {
    const AXNode app = start();
    model->setReaction(menuItem({"Track", "Duplicate\u2026"}), Reaction{true, Reaction::Effect::absent});
    EXPECT_EQ(uiFailure(ProToolsDuplicateTracks::duplicate(1, app, keyboard(), standardWait())),
              ProToolsUIAutomationError::notVerified("open 'Duplicate Tracks'"));
    EXPECT_EQ(
        lines("ProToolsDuplicateTracks").back(),
        "ProToolsDuplicateTracks: Track \u203A Duplicate\u2026 pressed, no 'Duplicate Tracks' window after "
        "3.0 seconds");
    // With no dialog on screen there is nothing to cancel, so neither Cancel nor Escape may be
    // sent, unlike the failures of the test above.
    EXPECT_THAT(windows->effects(), IsEmpty());
}

// ---- channel width

TEST_F(AutomationDialogs, WidthChangeAnswersItsConfirmationsAndLeavesOtherWindowsAlone) {
    const AXNode app = start();
    // The first confirmation takes OK and the one after it has just a Yes, so the answer count of
    // 2 needs both labels. The widths of the two selected tracks change once the chain has been
    // answered.
    windows->setWidthScenario(
        {{Windows::Confirmation{}, {"Changing the channel width: the automation goes.", {"Yes"}}}});
    const Id edit = windows->raiseMessageWindow("Edit: Reel 1", "Changing the channel width", {"OK"});
    const Id mix = windows->raiseMessageWindow("Mix: Reel 1", "Changing the channel width", {"OK"});
    // Carries the text but neither OK nor Yes, so it is not the driver's to close; the two windows
    // above it are left out by their titles.
    const Id cancelOnly =
        windows->raiseMessageWindow("", "Changing the channel width (automation)", {"Cancel"});
    EXPECT_EQ(run(ProToolsChannelWidth::change(true, app, widthPolicy(), clock, standardWait())), 2);
    EXPECT_EQ(
        lines("ProToolsChannelWidth").front(),
        "ProToolsChannelWidth: pressed 'Track \u203A Change Track Width \u203A Stereo' (accepted=true)");
    const auto tracks = session().tracks;
    EXPECT_EQ(tracks[0].format, standin::StandInTrack::Format::stereo);
    EXPECT_EQ(tracks[1].format, standin::StandInTrack::Format::stereo);
    EXPECT_EQ(tracks[2].format, standin::StandInTrack::Format::mono);
    const auto open = run(app.windows());
    for (const Id untouched : {edit, mix, cancelOnly})
        EXPECT_NE(std::find(open.begin(), open.end(), node(untouched)), open.end());

    // Endless confirmations stop at the budget with the widths unchanged.
    windows->setWidthScenario({{Windows::Confirmation{}}, true});
    const auto answered = run(ProToolsChannelWidth::change(false, app, widthPolicy(), clock, standardWait()));
    // One answer at the start and one after each 250 ms pause: 60 s / 250 ms = 240, plus the
    // first, makes 241. The tracks stay stereo because the chain to mono was never finished.
    EXPECT_EQ(answered, 241);
    EXPECT_EQ(session().tracks[0].format, standin::StandInTrack::Format::stereo);
    EXPECT_EQ(
        lines("ProToolsConfirmations: still").back(),
        "ProToolsConfirmations: still answering 'Changing the channel width' dialogs after 60.0 seconds; "
        "stopping");

    // A refused press with nothing opening is no error.
    freshModel();
    // The earlier application node belongs to the model that has been replaced, so the rest of the
    // test goes through this one.
    const AXNode again = start();
    model->setReaction(menuItem({"Track", "Change Track Width", "Mono"}),
                       Reaction{false, Reaction::Effect::absent});
    // Unlike the palette, a width change may open nothing, so a missing confirmation is a count of
    // 0 after the 3 s wait and the refused press is just logged.
    EXPECT_EQ(run(ProToolsChannelWidth::change(false, again, widthPolicy(), clock, standardWait())), 0);
    EXPECT_EQ(lines("ProToolsChannelWidth").back(),
              "ProToolsChannelWidth: pressed 'Track \u203A Change Track Width \u203A Mono' (accepted=false)");
    // The menu item is looked up by its English titles, so with French menus the path cannot be
    // found. This one is an error, since nothing was pressed.
    model->setMenuLanguage(standin::UIModel::MenuLanguage::french);
    EXPECT_EQ(uiFailure(ProToolsChannelWidth::change(true, again, widthPolicy(), clock, standardWait())),
              ProToolsUIAutomationError::menuItemNotFound("Track \u203A Change Track Width \u203A Stereo"));
}

// ---- cancellation

// A driver whose wait its caller's cancellation cuts short (a Stop during an import) ends as an abort: no
// window that never came, radio that did not select, count field that did not take its write or quiet
// time-out is reported, and nothing more is typed.
TEST_F(AutomationDialogs, AWaitCutShortByCancellationIsAnAbortWithNoFailureOfItsOwn) {
    using Cancelled = std::function<std::exception_ptr(const AXNode&)>;
    // Each function sets up a wait that cannot end by itself at its first check and returns the
    // exception left after cancelling the driver there. `driver` is the log prefix that must stay
    // silent.
    const struct {
        const char* what;
        Cancelled cancelled;
        const char* driver;
    } cases[] = {
        {"no Missing Files window yet",
         [this](const AXNode& app) {
             windows->raiseFrameRateAlert(); // in front of the Edit window: the wait goes on
             return cancelledWhenParked(ProToolsMissingFiles::answer(app, MissingFilesChoice::skipAll,
                                                                     waitOf(10s, 500ms), standardWait()));
         },
         "ProToolsMissingFiles"},
        {"a Missing Files radio not selected yet",
         [this](const AXNode& app) {
             // The radio button does not take the selection, so the driver parks while reading it
             // back.
             windows->raiseMissingFiles({{"Skip All"}, true, 0});
             return cancelledWhenParked(ProToolsMissingFiles::answer(app, MissingFilesChoice::skipAll,
                                                                     waitOf(10s, 500ms), standardWait()));
         },
         "ProToolsMissingFiles"},
        {"a count field that has not taken its write yet",
         [this](const AXNode& app) {
             // The write is ignored without being refused, so the driver is parked waiting for the
             // value when it is cancelled. Going on to type the count at that point would be the
             // mistake this row looks for.
             windows->setDuplicateScenario(countFieldThat(Field::ignoresWrites));
             return cancelledWhenParked(
                 ProToolsDuplicateTracks::duplicate(2, app, keyboard(), standardWait()));
         },
         "ProToolsDuplicateTracks"},
        {"no Color Palette yet",
         [this](const AXNode& app) {
             model->setReaction(menuItem({"Window", "Color Palette"}),
                                Reaction{true, Reaction::Effect::absent});
             return cancelledWhenParked(ProToolsColorPalette::click(1, 1, app, keyboard(), standardWait()));
         },
         "ProToolsColorPalette"},
        {"no width confirmation yet",
         [this](const AXNode& app) {
             return cancelledWhenParked(ProToolsConfirmations::acceptUntilQuiet(
                 widthText, okYes, app, widthPolicy(), clock, standardWait()));
         },
         "ProToolsConfirmations"},
    };
    for (const auto& c : cases) {
        freshModel();
        parkSleeps();
        markLog();
        const AXNode app = start();
        // The functions capture `this`, not the objects, so they see the `windows`, `model` and
        // `clock` that this row has just set up.
        const auto error = c.cancelled(app);
        EXPECT_TRUE(error && isAbortFailure(error)) << c.what;
        EXPECT_THAT(lines(c.driver), IsEmpty()) << c.what;
        // A dialog that is not open gives no text and counts as "1". In the count-field row the
        // field must still show its starting 1 and not the 2 that was asked for, which proves that
        // nothing was typed after the cancellation.
        EXPECT_EQ(windows->countText().value_or("1"), "1") << c.what;
    }
}
