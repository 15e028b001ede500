// The automator's gate, its front step and its refusal of dialogs in the way.
#include "AutomationFixture.h"

#include <gmock/gmock.h>

using namespace kadro;
using namespace kadro::testing;
using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Language = standin::UIModel::MenuLanguage;

namespace {

// Calls to gate() and refusal() each build a new automator and run its gate to the end, so nothing
// an automator remembers carries over between two calls. The model, the clock and the log do carry
// over within a test, which is why several checks below read the first or the last log line. Tests
// that need one automator across calls hold it themselves.
class AutomationGate : public AutomationFixture {
protected:
    AXNode gate(const std::string& step = "prepareProTools") {
        auto automation = automator();
        return run(automation.gatedApplication(step));
    }
    ProToolsUIAutomationError refusal(const std::string& step = "prepareProTools") {
        auto automation = automator();
        return uiFailure(automation.gatedApplication(step));
    }
    // The preferred "fr-FR" carries a region that neither localization has. The code "fr" expected
    // in the tests therefore has to come from matching the preference against the list "en", "fr",
    // not from copying it.
    void frenchPreferences() {
        workspace->install("com.avid.ProTools", "/Applications/Pro Tools.app");
        model->setBundleInfo("/Applications/Pro Tools.app",
                             BundleInfo{"com.avid.ProTools", {"en", "fr"}, "en"});
        model->setPreferredLanguages("com.avid.ProTools", {"fr-FR"});
    }
};

} // namespace

// The second pass launches Pro Tools, so the same refusal in both shows that the missing
// permission is reported ahead of whether Pro Tools runs.
TEST_F(AutomationGate, WithoutPermissionRefusesBeforeReadingAnything) {
    for (const bool running : {false, true}) {
        SCOPED_TRACE(running ? "running" : "not running");
        if (running) launchProTools();
        model->setTrusted(false);
        auto automation = automator();
        // Counted after the launch and the building of the automator, so that the single request
        // expected below belongs to the gate alone.
        const auto before = requestCount();
        EXPECT_EQ(uiFailure(automation.gatedApplication("closeVideoWindow")),
                  ProToolsUIAutomationError::accessibilityPermissionMissing());
        EXPECT_THAT(requestsSince(before), ElementsAre("isProcessTrusted"));
    }
    // One line for each pass: the log lives as long as the test and is not cleared between the
    // two.
    EXPECT_THAT(lines("closeVideoWindow"), ElementsAre("closeVideoWindow: no Accessibility permission",
                                                       "closeVideoWindow: no Accessibility permission"));
}

TEST_F(AutomationGate, TheTwoSecondTimeOutIsSetOnTheFirstLookForProToolsOnly) {
    launchProTools();
    const auto before = requestCount();
    // One automator serves both gate runs. With gate() each run would get a fresh environment, and
    // a time-out set again on the second look would go unnoticed here.
    auto automation = automator();
    EXPECT_EQ(requestCount(), before) << "building the environment asks nothing";
    run(automation.gatedApplication("prepareProTools"));
    run(automation.gatedApplication("prepareProTools"));
    EXPECT_THAT(model->messagingTimeouts(standin::UIModel::systemWide), ElementsAre(2s));
}

TEST_F(AutomationGate, NotRunningIsRefused) {
    // Some other application is in front, so the refusal can't come from finding no application at
    // all.
    otherApplication("com.example.Other", true);
    EXPECT_EQ(refusal(), ProToolsUIAutomationError::proToolsNotRunning());
    EXPECT_THAT(lines("prepareProTools"), ElementsAre("prepareProTools: Pro Tools is not running"));
}

TEST_F(AutomationGate, FrenchMenuBarIsRefusedWithCodeAndEvidence) {
    frenchPreferences();
    launchProTools();
    model->setMenuLanguage(Language::french);
    // The preferences say French too, but the evidence logged below is the menu bar's: where its
    // titles are conclusive, they are what gets reported.
    EXPECT_EQ(refusal(), ProToolsUIAutomationError::proToolsNotInEnglish("fr"));
    EXPECT_EQ(refusal().message(),
              "Pro Tools is not in English (fr). Set its language to English and try again");
    // Both refusals above have logged, hence front(). The titles read go to the log only; the
    // message for the user holds just the code.
    EXPECT_EQ(lines("prepareProTools").front(),
              "prepareProTools: Pro Tools is not in English (fr, menu bar [Pro Tools, Fichier, \u00c9dition, "
              "Affichage, "
              "Piste, Clip, \u00c9v\u00e9nement, AudioSuite, Options, Configuration, Fen\u00eatre, Aide])");
}

TEST_F(AutomationGate, InconclusiveMenuBarDecidedByPreferencesOrGoingAhead) {
    const AXNode app = launchProTools();
    model->setMenuLanguage(Language::inconclusive);
    // No preferences are set up yet, so neither source names a language, and the gate lets the
    // operation through with a log line instead of refusing.
    EXPECT_EQ(gate(), app);
    EXPECT_THAT(
        lines("prepareProTools"),
        ElementsAre("prepareProTools: Pro Tools' language could not be determined; going ahead as English"));

    frenchPreferences();
    EXPECT_EQ(refusal(), ProToolsUIAutomationError::proToolsNotInEnglish("fr"));
    EXPECT_EQ(lines("prepareProTools").back(),
              "prepareProTools: Pro Tools is not in English (fr, preferred [\"fr-FR\"] "
              "against localizations [\"en\", \"fr\"])");
    // The preferences still ask for French at this point. Passing the gate shows that they count
    // only while the menu bar is inconclusive.
    model->setMenuLanguage(Language::english);
    EXPECT_EQ(gate(), app) << "the menu bar wins";
}

TEST_F(AutomationGate, DialogsInTheWayAreRefusedByTitle) {
    const AXNode app = launchProTools();
    auto automation = automator();
    run(automation.refuseDialogInTheWay(app, "moveSelectedTracks"));
    // Its only button is the window-sharing one, which must not make a window count as a dialog in
    // the way. It stays open for the rest of the test, as does the bare sheet below.
    model->addDialog(Element{"AXWindow", "AXDialog", {}, {}, {}, {}, {}, AXPoint{0, 0}, AXSize{120, 40}},
                     {"WindowSharingSessionButton"});
    model->addDialog(Element{"AXSheet"}, {}); // untitled, no button: not in the way
    run(automation.refuseDialogInTheWay(app, "moveSelectedTracks"));

    // The same untitled sheet, now with a button: that alone turns it into an obstacle, and the
    // error says "untitled" in place of the missing title.
    const Id sheet = model->addDialog(Element{"AXSheet"}, {"Cancel"});
    try {
        run(automation.refuseDialogInTheWay(app, "scrollSelectedTrackIntoView"));
        ADD_FAILURE() << "no refusal";
    } catch (const ProToolsUIAutomationError& e) {
        EXPECT_EQ(e, ProToolsUIAutomationError::dialogInTheWay("untitled"));
    }
    // Removed so that the next refusal can only name "Missing Files".
    model->remove(sheet);
    model->addDialog(Element{"AXWindow", "AXDialog", "Missing Files"}, {"OK"});
    try {
        run(automation.refuseDialogInTheWay(app, "moveSelectedTracks"));
        ADD_FAILURE() << "no refusal";
    } catch (const ProToolsUIAutomationError& e) {
        EXPECT_EQ(e, ProToolsUIAutomationError::dialogInTheWay("Missing Files"));
    }
    EXPECT_EQ(lines("moveSelectedTracks").back(), "moveSelectedTracks: a Pro Tools dialog is open "
                                                  "(AXWindow(AXDialog) 'Missing Files'); not attempting it");
}

TEST_F(AutomationGate, FrontStepRefusesWhenProToolsIsNotRunningOrStaysBehind) {
    auto automation = automator();
    auto before = requestCount();
    EXPECT_EQ(uiFailure(automation.bringToFront()), ProToolsUIAutomationError::proToolsNotRunning());
    // Looking for Pro Tools may cost requests, but nothing may be activated when it isn't there.
    for (const auto& request : requestsSince(before))
        EXPECT_FALSE(request.starts_with("activate")) << request;
    EXPECT_THAT(clock->sleeps(), IsEmpty()) << "no focus attempt";

    const auto proTools = model->launchProTools(false);
    model->runApplication("com.example.Other", true);
    // Activation requests for Pro Tools will have no effect, so the front step runs out of
    // attempts and names the application still in front.
    model->setActivation(proTools.processIdentifier, standin::UIModel::Activation::never);
    EXPECT_EQ(uiFailure(automation.deleteSelectedTracks()),
              ProToolsUIAutomationError::notFrontmost("com.example.Other"));
    // The log covers both calls of this test. A change to the number of attempts or to what each
    // one logs changes this count.
    EXPECT_EQ(lines("ProToolsFocus").size(), 4u);
    EXPECT_EQ(lines("ProToolsMenus").size(), 0u) << "nothing pressed";
}

TEST_F(AutomationGate, OperationsAfterTheGate) {
    launchProTools();
    // The two links start in different states, so an answer that named both or neither would fail.
    model->setSelectionLinks(false, true);
    auto automation = automator();
    EXPECT_THAT(run(automation.prepareProTools()),
                ElementsAre(ProToolsSelectionLink::timelineAndEditSelection));
    EXPECT_EQ(run(automation.closeVideoWindow()), ProToolsVideoWindowClosure::notOpen);
    EXPECT_THAT(lines("closeVideoWindow"), ElementsAre("closeVideoWindow: notOpen"));
    run(automation.pressTab());
    const auto delivered = model->delivered();
    // An assertion that ends the test, since front() on an empty list would be undefined. Key code
    // 48 is Tab on macOS.
    ASSERT_EQ(delivered.size(), 2u);
    EXPECT_EQ(delivered.front().application, "com.avid.ProTools");
    EXPECT_EQ(std::get<KeyEvent>(delivered.front().event).keyCode, 48);
    EXPECT_THAT(lines("pressTab"), ElementsAre("pressTab: Tab sent to Pro Tools"));
}
