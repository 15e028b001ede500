// The automator's fourteen operations as the session facade sees them: which pass the gate, which
// bring Pro Tools to the front, which refuse an open dialog, and what each does before its driver.
#include "TrackMoveFixture.h"

#include <gmock/gmock.h>

#include <functional>

using namespace kadro;
using namespace kadro::testing;
using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// One row per operation. The name serves the trace and also a comparison in the dialog test. The
// call takes the interface and drops whatever result the operation has, so that all rows fit one
// signature.
struct Operation {
    std::string name;
    bool front;
    std::function<asio::awaitable<void>(ProToolsUIAutomating&)> call;
};

// Every gated operation, with whether it brings Pro Tools to the front first.
std::vector<Operation> gatedOperations() {
    using A = ProToolsUIAutomating;
    // The order counts: a test below picks rows 0 and 2 by index, and the row that deletes the
    // selected track "B" comes before the scroll and the move that name it.
    return {
        {"closeVideoWindow", false,
         [](A& a) -> asio::awaitable<void> {
             auto w = a.closeVideoWindow();
             co_await std::move(w);
         }},
        {"pressTab", true,
         [](A& a) -> asio::awaitable<void> {
             auto w = a.pressTab();
             co_await std::move(w);
         }},
        {"prepareProTools", false,
         [](A& a) -> asio::awaitable<void> {
             auto w = a.prepareProTools();
             co_await std::move(w);
         }},
        {"watchForFrameRateAlert", false,
         [](A& a) -> asio::awaitable<void> {
             auto w = a.watchForFrameRateAlert(1s);
             co_await std::move(w);
         }},
        {"answerMissingFiles", false,
         [](A& a) -> asio::awaitable<void> {
             auto w = a.answerMissingFiles(1s, MissingFilesChoice::skipAll);
             co_await std::move(w);
         }},
        {"dismissAutomationMismatch", false,
         [](A& a) -> asio::awaitable<void> {
             auto w = a.dismissAutomationMismatch();
             co_await std::move(w);
         }},
        {"changeSelectedTracksWidth", true,
         [](A& a) -> asio::awaitable<void> {
             auto w = a.changeSelectedTracksWidth(true);
             co_await std::move(w);
         }},
        {"duplicateSelectedTracks", true,
         [](A& a) -> asio::awaitable<void> {
             auto w = a.duplicateSelectedTracks(1);
             co_await std::move(w);
         }},
        {"deleteSelectedTracks", true,
         [](A& a) -> asio::awaitable<void> {
             auto w = a.deleteSelectedTracks();
             co_await std::move(w);
         }},
        {"colorSelection", true,
         [](A& a) -> asio::awaitable<void> {
             auto w = a.colorSelection(1, 1);
             co_await std::move(w);
         }},
        {"closeColorPalette", false,
         [](A& a) -> asio::awaitable<void> {
             auto w = a.closeColorPalette();
             co_await std::move(w);
         }},
        {"scrollSelectedTrackIntoView", true,
         [](A& a) -> asio::awaitable<void> {
             auto w = a.scrollSelectedTrackIntoView("B", false);
             co_await std::move(w);
         }},
        {"moveSelectedTracks", true,
         [](A& a) -> asio::awaitable<void> {
             auto w = a.moveSelectedTracks("B", "NorviMove");
             co_await std::move(w);
         }},
    };
}

class AutomatorFacade : public TrackMoveFixture {
protected:
    // The automator member already exists at this point, since members are built before SetUp()
    // runs; the tracks are opened only afterwards.
    void SetUp() override {
        TrackMoveFixture::SetUp();
        openTracks({"A", "B", "+NorviMove"}, {"B"});
    }
    // The error the operation ended with, if it ended with one.
    std::optional<ProToolsUIAutomationError> outcome(const Operation& operation) {
        // Only this error type becomes a result. Any other exception leaves the function and fails
        // the test.
        try {
            run(operation.call(automation));
        } catch (const ProToolsUIAutomationError& error) {
            return error;
        }
        return std::nullopt;
    }
    // One automator for the whole test, so that building its environment is no request of an operation.
    AXProToolsUIAutomator automation = automator();

    bool touchedProTools(const std::vector<std::string>& requests) const {
        // Requests are recorded as text that begins with the call's name, so a prefix tells their
        // kind. The five listed act on an application; plain reads are left out, so a gate may
        // look at Pro Tools without counting as having touched it.
        return std::any_of(requests.begin(), requests.end(), [](const std::string& r) {
            return r.starts_with("postKey") || r.starts_with("postMouse") || r.starts_with("performAction") ||
                   r.starts_with("activate") || r.starts_with("setAttribute");
        });
    }
};

} // namespace

TEST_F(AutomatorFacade, UntrustedOrFrenchRefusesEveryGatedOperationBeforeActing) {
    showEditWindow();
    model->setTrusted(false);
    for (const auto& operation : gatedOperations()) {
        SCOPED_TRACE(operation.name);
        const auto before = requestCount();
        EXPECT_EQ(outcome(operation), ProToolsUIAutomationError::accessibilityPermissionMissing());
        // The list is compared whole: without trust an operation asks this one question and reads
        // nothing else.
        EXPECT_THAT(requestsSince(before), ElementsAre("isProcessTrusted"));
    }
    // Trust has to return first, or the operations would stop at that question and never get as
    // far as the language.
    model->setTrusted(true);
    model->setMenuLanguage(standin::UIModel::MenuLanguage::french);
    for (const auto& operation : gatedOperations()) {
        SCOPED_TRACE(operation.name);
        const auto before = requestCount();
        const auto error = outcome(operation);
        // Ends the test when there is no error, since the next line reads through the optional.
        ASSERT_TRUE(error);
        EXPECT_EQ(error->kind(), ProToolsUIAutomationError::Case::proToolsNotInEnglish);
        // The language is found out by asking, so other requests are allowed here as long as none
        // of them acts.
        EXPECT_FALSE(touchedProTools(requestsSince(before)));
    }
    EXPECT_THAT(edit->effects(), IsEmpty());
    EXPECT_THAT(model->delivered(), IsEmpty());
}

TEST_F(AutomatorFacade, FrontOperationsNameTheApplicationThatKeepsTheFront) {
    showEditWindow();
    model->runApplication("com.example.Other", true);
    model->setActivation(workspace->instances("com.avid.ProTools").front().processIdentifier,
                         standin::UIModel::Activation::never);
    for (const auto& operation : gatedOperations()) {
        if (!operation.front) continue;
        SCOPED_TRACE(operation.name);
        EXPECT_EQ(outcome(operation), ProToolsUIAutomationError::notFrontmost("com.example.Other"));
    }
    EXPECT_THAT(model->delivered(), IsEmpty());
    // Those without the front step do not activate Pro Tools.
    const auto before = requestCount();
    // Rows 0 and 2, closeVideoWindow and prepareProTools, end without an error although the other
    // application still holds the front.
    EXPECT_EQ(outcome(gatedOperations()[0]), std::nullopt);
    EXPECT_EQ(outcome(gatedOperations()[2]), std::nullopt);
    for (const auto& request : requestsSince(before))
        EXPECT_FALSE(request.starts_with("activate")) << request;
}

TEST_F(AutomatorFacade, OnlyScrollAndMoveMeetTheDialogRefusal) {
    showEditWindow();
    for (const auto& operation : gatedOperations()) {
        SCOPED_TRACE(operation.name);
        // A fresh alert each time: an operation that answers dialogs may close it.
        const Id alert = model->addDialog(Element{"AXWindow", "AXDialog", "Pro Tools"}, {"OK"});
        const auto error = outcome(operation);
        // The alert has to go before the next row, or that row would meet two of them.
        model->remove(alert);
        // Another error, or none, counts as not refused, because this test asks only about the
        // dialog.
        const bool refused = error == ProToolsUIAutomationError::dialogInTheWay("Pro Tools");
        EXPECT_EQ(refused,
                  operation.name == "scrollSelectedTrackIntoView" || operation.name == "moveSelectedTracks");
    }
    EXPECT_THAT(edit->effects(), IsEmpty()) << "no scroll and no menu";
    // "B" is already gone when the scroll and the move run, yet both still report the dialog: the
    // refusal comes before a missing track could matter.
    EXPECT_FALSE(session().track("B")) << "the delete went ahead";
}

TEST_F(AutomatorFacade, ACountBelowOneDuplicatesNothingWithoutTheFrontStep) {
    showEditWindow();
    for (const std::int64_t count : {0, -1}) {
        const auto before = requestCount();
        EXPECT_THAT(run(automation.duplicateSelectedTracks(count)), IsEmpty());
        const auto requests = requestsSince(before);
        // front() needs a non-empty list, which the gate's question provides. The count is dealt
        // with after the gate but before Pro Tools is brought to the front.
        EXPECT_EQ(requests.front(), "isProcessTrusted") << "the gate ran";
        EXPECT_FALSE(touchedProTools(requests));
    }
    // Still the three tracks opened in SetUp(), with no copy added.
    EXPECT_EQ(session().tracks.size(), 3u);
}
