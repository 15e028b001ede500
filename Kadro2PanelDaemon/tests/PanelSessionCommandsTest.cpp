// User-interface actions and session changes through the router: each action reaches exactly one
// automator operation with its arguments, unusable numbers and names never reach Pro Tools, and the
// session commands read and change the stand-in's session as the panel expects.
#include "Kadro2PanelDaemon/tests/support/RouterFixture.h"

#include "KadroShared/Core/Protocols/PanelEmpty.h"
#include "KadroShared/Models/Panel/PanelPath.h"
#include "KadroShared/Models/Panel/PanelSplitRequest.h"
#include "KadroShared/Models/Panel/PanelTemplateReply.h"
#include "KadroShared/Models/Template/TemplateTrack.h"

#include <cmath>
#include <limits>

namespace kadro::testing {
namespace {

using namespace std::chrono_literals;
using Reply = std::pair<std::string, std::string>;

// Records each operation with its arguments and answers fixed values.
class RecordingAutomator final : public ProToolsUIAutomating {
public:
    // Operations are kept as text in the order they run, so a test compares name and arguments in
    // one string.
    std::vector<std::string> calls;
    std::optional<MissingFilesChoice> missingAnswer;

    asio::awaitable<void> bringToFront() override { co_return note("bringToFront()"); }
    asio::awaitable<ProToolsVideoWindowClosure> closeVideoWindow() override {
        note("closeVideoWindow()");
        co_return ProToolsVideoWindowClosure::closedWithButton;
    }
    asio::awaitable<void> pressTab() override { co_return note("pressTab()"); }
    asio::awaitable<std::vector<ProToolsSelectionLink>> prepareProTools() override {
        note("prepareProTools()");
        co_return std::vector<ProToolsSelectionLink>{ProToolsSelectionLink::trackAndEditSelection};
    }
    asio::awaitable<std::int64_t> watchForFrameRateAlert(Duration forDuration) override {
        note("watchForFrameRateAlert(" + ms(forDuration) + ")");
        // The counts differ between operations, 2 here, 1 for the mismatch and 3 for the width, so
        // a reply taken from the wrong one of them shows up in the value.
        co_return 2;
    }
    asio::awaitable<std::optional<MissingFilesChoice>>
    answerMissingFiles(Duration within, MissingFilesChoice preferring) override {
        note("answerMissingFiles(" + ms(within) + ", " + std::string(enumText(preferring)) + ")");
        co_return missingAnswer;
    }
    asio::awaitable<std::int64_t> dismissAutomationMismatch() override {
        note("dismissAutomationMismatch()");
        co_return 1;
    }
    asio::awaitable<std::int64_t> changeSelectedTracksWidth(bool toStereo) override {
        note(std::string("changeSelectedTracksWidth(") + (toStereo ? "true" : "false") + ")");
        co_return 3;
    }
    asio::awaitable<std::vector<std::string>> duplicateSelectedTracks(std::int64_t count) override {
        note("duplicateSelectedTracks(" + std::to_string(count) + ")");
        co_return std::vector<std::string>{"Insert after last selected track"};
    }
    asio::awaitable<void> deleteSelectedTracks() override { co_return note("deleteSelectedTracks()"); }
    asio::awaitable<ProToolsPaletteClick> colorSelection(std::int64_t row, std::int64_t column) override {
        note("colorSelection(" + std::to_string(row) + ", " + std::to_string(column) + ")");
        co_return ProToolsPaletteClick::clickedGrid;
    }
    asio::awaitable<bool> closeColorPalette() override {
        note("closeColorPalette()");
        co_return true;
    }
    asio::awaitable<void> scrollSelectedTrackIntoView(std::string name, bool isFirstTrack) override {
        co_return note("scrollSelectedTrackIntoView(" + name + ", " + (isFirstTrack ? "true" : "false") +
                       ")");
    }
    asio::awaitable<void> moveSelectedTracks(std::string throughMenuOf, std::string to) override {
        co_return note("moveSelectedTracks(" + throughMenuOf + ", " + to + ")");
    }

private:
    void note(std::string call) { calls.push_back(std::move(call)); }
    // Prints whole milliseconds, rounding toward zero; 2.5 s becomes "2500ms".
    static std::string ms(Duration d) {
        return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(d).count()) + "ms";
    }
};

// Builds a request from positional values, with those an action does not use left at their
// defaults. What a field means depends on the action: `seconds` is a time for frameRate and
// missing but the column for color, and `number` is a count for duplicate but the row for color.
PanelUIAction action(std::string name, std::string text = {}, double seconds = 0, std::int64_t number = 0,
                     bool flag = false, std::string other = {}) {
    PanelUIAction a;
    a.name = std::move(name);
    a.text = std::move(text);
    a.seconds = seconds;
    a.number = number;
    a.flag = flag;
    a.other = std::move(other);
    return a;
}

class SessionCommands : public RouterFixture {
protected:
    Reply refusal(Client& client, std::uint64_t id) {
        const auto answer = client.answer(id);
        if (!answer.error) return {"(no error)", ""};
        return {answer.error->code(), answer.error->message()};
    }
    // Puts the recorder in the container in place of the fixture's automator and hands it back, so
    // the test can read the calls. It has to be called before the first action is sent, or that
    // action reaches the fixture's own automator.
    std::shared_ptr<RecordingAutomator> recordingAutomator() {
        auto automator = std::make_shared<RecordingAutomator>();
        onMain([&] {
            container->proToolsUI = automator;
            return true;
        });
        return automator;
    }
    std::size_t requestsOf(int command) {
        std::size_t n = 0;
        for (const auto& r : standIn.host().requests())
            n += r.command == command;
        return n;
    }
};

TEST_F(SessionCommands, EachActionCallsOneOperationWithItsArguments) {
    const auto automator = recordingAutomator();
    auto client = connect();
    struct Case {
        PanelUIAction action;
        std::string call;
        Json value;
    };
    // An operation that returns nothing is expected as an empty object, one with an absent
    // optional as null. For missing, the text has to match a choice exactly: "skip all" and the
    // empty text both fall back to Automatically Find & Relink and are not refused. For color, 3.9
    // in `seconds` is cut to column 3 and `number` gives row 2, hence colorSelection(2, 3).
    const Case cases[] = {
        {action("focus"), "bringToFront()", Json::object()},
        {action("closeVideo"), "closeVideoWindow()", "closedWithButton"},
        {action("tab"), "pressTab()", Json::object()},
        {action("prepare"), "prepareProTools()", Json::array({"trackAndEditSelection"})},
        {action("frameRate", "", 2.5), "watchForFrameRateAlert(2500ms)", 2},
        {action("missing", "Skip All", 3), "answerMissingFiles(3000ms, Skip All)", nullptr},
        {action("missing", "", 3), "answerMissingFiles(3000ms, Automatically Find & Relink)", nullptr},
        {action("missing", "skip all", 3), "answerMissingFiles(3000ms, Automatically Find & Relink)",
         nullptr},
        {action("mismatch"), "dismissAutomationMismatch()", 1},
        {action("width", "", 0, 0, true), "changeSelectedTracksWidth(true)", 3},
        {action("duplicate", "", 0, 2), "duplicateSelectedTracks(2)",
         Json::array({"Insert after last selected track"})},
        {action("delete"), "deleteSelectedTracks()", Json::object()},
        {action("color", "", 3.9, 2), "colorSelection(2, 3)", "clickedGrid"},
        {action("closePalette"), "closeColorPalette()", true},
        {action("scroll", "Dialog 1", 0, 0, true), "scrollSelectedTrackIntoView(Dialog 1, true)",
         Json::object()},
        {action("move", "Dialog 1", 0, 0, false, "FX"), "moveSelectedTracks(Dialog 1, FX)", Json::object()},
    };
    std::uint64_t id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        // The size before the request lets the test demand exactly one new entry, so an action
        // that also triggered a second operation would fail.
        const std::size_t before = automator->calls.size();
        client->command(KadroCommand::uiAction, ++id, c.action);
        const auto answer = client->answer(id);
        ASSERT_TRUE(answer.result.has_value()) << (answer.error ? answer.error->code() : "");
        const Json reply = quillon::PanelCodec::decode<Json>(*answer.result);
        // An absent optional is the envelope without its value.
        EXPECT_EQ(reply.contains("value") ? reply["value"] : Json(nullptr), c.value);
        ASSERT_EQ(onMain([&] { return automator->calls.size(); }), before + 1);
        EXPECT_EQ(onMain([&] { return automator->calls.back(); }), c.call);
    }
}

TEST_F(SessionCommands, UnusableNumbersAndNamesNeverReachProTools) {
    const auto automator = recordingAutomator();
    auto client = connect();
    const double nan = std::nan("");
    const double infinity = std::numeric_limits<double>::infinity();
    // NaN is neither below nor above zero, so a plain test for negative values would let it
    // through. 1e300 is finite but too large for any 64-bit count of time, and 1e19 is above the
    // largest int64_t, about 9.22e18, so it cannot become a column. Converting a NaN or an
    // out-of-range value to an integer type is undefined in C++.
    const PanelUIAction refused[] = {
        action("frameRate", "", nan),   action("frameRate", "", -1), action("frameRate", "", infinity),
        action("frameRate", "", 1e300), action("missing", "", nan),  action("missing", "", -0.5),
        action("color", "", nan, 1),    action("color", "", -1, 1),  action("color", "", 1e19, 1),
    };
    std::uint64_t id = 0;
    for (const auto& a : refused) {
        client->command(KadroCommand::uiAction, ++id, a);
        EXPECT_EQ(refusal(*client, id).first, "operationFailed") << a.name << " " << a.seconds;
    }
    // Action names are case-sensitive. A name that is not known gets its own code, unlike a known
    // action with a bad number.
    client->command(KadroCommand::uiAction, ++id, action("Focus"));
    EXPECT_EQ(refusal(*client, id), Reply("unknownAction", "Unsupported Pro Tools action."));
    // Checked once after all ten requests: none of them, the unknown name included, may have
    // reached the automator.
    EXPECT_TRUE(onMain([&] { return automator->calls.empty(); }));
}

TEST_F(SessionCommands, ActionErrorsOfTheRealAutomatorBecomeOperationFailed) {
    // No recorder is installed, so the action runs in the fixture's own automator and fails there
    // for want of permission. The code is operationFailed, unlike a job's axNotTrusted, and the
    // message must not be empty, so that the panel has something to show.
    model->setTrusted(false);
    auto client = connect();
    client->command(KadroCommand::uiAction, 1, action("tab"));
    const auto failure = refusal(*client, 1);
    EXPECT_EQ(failure.first, "operationFailed");
    EXPECT_FALSE(failure.second.empty());
}

TEST_F(SessionCommands, PrepareSplitServesOnlyTheCurrentSavedSession) {
    auto client = connect();
    PanelSplitRequest request;
    request.sampleRate = 48000;
    request.output.target = SplitOutput::Target::newSession;
    client->command(KadroCommand::prepareSplit, 1, request);
    EXPECT_EQ(refusal(*client, 1), Reply("currentSessionOnly",
                                         "The Kadro panel imports only into the current Pro Tools session."));
    // The refusal comes before any request to Pro Tools, and the empty request list has to be
    // checked here, before the next command makes contact.
    EXPECT_TRUE(standIn.host().requests().empty()) << "Pro Tools is not contacted";

    request.output.target = SplitOutput::Target::currentSession;
    client->command(KadroCommand::prepareSplit, 2, request);
    EXPECT_EQ(client->answer(2).value<ProToolsSessionIdentity>(),
              (ProToolsSessionIdentity{"Reel 1", sessionPath}));

    // An empty path stands for a session that was never saved. It is refused like no open session,
    // though one with a name is open.
    openSession("Untitled", "");
    client->command(KadroCommand::prepareSplit, 3, request);
    EXPECT_EQ(refusal(*client, 3), Reply("operationFailed", "noOpenSession"));
}

TEST_F(SessionCommands, TemplateFromSessionNeedsOneSavedSessionThroughBothReads) {
    openSession("Reel 1", sessionPath, [](standin::StandInSession& s) {
        standin::StandInTrack dialog;
        dialog.name = "Dialog 1";
        s.addTrack(dialog);
    });
    auto client = connect();
    client->command(KadroCommand::templateFromSession, 1, PanelEmpty{});
    const auto reply = client->answer(1).value<PanelTemplateReply>();
    EXPECT_EQ(reply.path, sessionPath);
    ASSERT_TRUE(reply.tracks.has_value());
    ASSERT_EQ(reply.tracks->size(), 1u);
    EXPECT_EQ(reply.tracks->front().name, "Dialog 1");
    client->command(KadroCommand::templateTracks, 2, PanelEmpty{});
    EXPECT_EQ(client->answer(2).value<std::vector<TemplateTrack>>(), *reply.tracks);

    const Reply noSession{"noSession", "Save the current Pro Tools session, then use it as your template."};
    openSession("Untitled", "");
    client->command(KadroCommand::templateFromSession, 3, PanelEmpty{});
    EXPECT_EQ(refusal(*client, 3), noSession);
    // For the same unsaved session templateTracks answers an empty list and no error;
    // templateFromSession insists on a saved one, and its reply carries the path.
    client->command(KadroCommand::templateTracks, 4, PanelEmpty{});
    EXPECT_TRUE(client->answer(4).value<std::vector<TemplateTrack>>().empty());
    // With no session at all the answer is the same.
    standIn.host().withSessions([](standin::SessionStore& store) { store.close(false); });
    client->command(KadroCommand::templateFromSession, 5, PanelEmpty{});
    EXPECT_EQ(refusal(*client, 5), noSession);

    // The user switches sessions while the tracks are read.
    openSession("Reel 1", sessionPath);
    // The open session has to be read both before and after the track list. This handler swaps in
    // Reel 2 while the list is being answered, so the first read sees Reel 1 and the second Reel
    // 2, and the mismatch yields sessionChanged instead of a template that pairs one session's
    // path with another's tracks.
    standIn.host().handle(
        ptsl::CId_GetTrackList, [](standin::StandInHost& host, const ptsl::Request& request) {
            standin::StandInSession other;
            other.name = "Reel 2";
            other.path = "/Sessions/Reel 2/Reel 2.ptx";
            host.sessionsUnderLock().open(std::move(other));
            return host.completed(request,
                                  {{"track_list", Json::array()},
                                   {"pagination_response", {{"total", 0}, {"limit", 0}, {"offset", 0}}}});
        });
    client->command(KadroCommand::templateFromSession, 6, PanelEmpty{});
    EXPECT_EQ(refusal(*client, 6),
              Reply("sessionChanged", "The session changed while reading. Use the current session again."));
}

TEST_F(SessionCommands, OpeningTheOpenSessionOnlyMakesProToolsReady) {
    auto client = connect();
    // The path is the one of the session already open. Sending OpenSession for it would be
    // needless, and the count of such requests must stay 0.
    client->command(KadroCommand::openSession, 1, PanelPath{sessionPath});
    EXPECT_TRUE(client->answer(1).result.has_value());
    client->command(KadroCommand::ensureReady, 2, PanelEmpty{});
    EXPECT_TRUE(client->answer(2).result.has_value());
    EXPECT_EQ(requestsOf(ptsl::CId_OpenSession), 0u);
    // A session command holds the busy flag while it runs, as the test below shows for
    // ensureReady, so the flag must be gone once both are answered.
    EXPECT_FALSE(onMain([this] { return router->isBusy(); }));
}

class ParkedSessionCommands : public SessionCommands {
protected:
    ParkedSessionCommands() : SessionCommands() {
        // Time stands still until the test advances it, so a wait inside a command lasts as long
        // as the test needs. The clock is set in the constructor, which GoogleTest runs before
        // SetUp and the test body.
        clock = std::make_shared<ManualClock>(ManualClock::Sleeps::waitForAdvance);
    }
};

TEST_F(ParkedSessionCommands, ASessionChangeIsBusyAndExcludesJobsActionsAndOtherChanges) {
    auto profile = standIn.host().profile();
    profile.hostReady = false;
    standIn.host().setProfile(profile);
    auto client = connect();
    client->command(KadroCommand::ensureReady, 1, PanelEmpty{});
    // Asserted before the other requests go out; sent earlier, they could be accepted and the
    // refusals below would not come.
    ASSERT_TRUE(eventually([this] { return router->isBusy(); }));
    client->command(KadroCommand::runJob, 2, job());
    client->command(KadroCommand::uiAction, 3, action("focus"));
    client->command(KadroCommand::openSession, 4, PanelPath{sessionPath});
    // The texts follow the refused request and not the work under way: this one and the next speak
    // of a job, though a wait for readiness is what holds the router.
    EXPECT_EQ(refusal(*client, 2), Reply("busy", "Another Kadro job is running."));
    EXPECT_EQ(refusal(*client, 3),
              Reply("busy", "Wait until the Kadro job finishes before changing the Pro Tools session."));
    EXPECT_EQ(refusal(*client, 4),
              Reply("busy", "Wait until the Kadro operation finishes before changing the session."));

    // Pro Tools never answers within the launch wait: the change fails and the flag goes.
    ASSERT_TRUE(eventually([this] {
        // Each poll moves the clock another 10 s. A single step could come before the command has
        // gone to sleep again, so the advance is repeated until the router is free.
        clock->advance(10s);
        return !router->isBusy();
    }));
    EXPECT_EQ(refusal(*client, 1).first, "operationFailed");
}

} // namespace
} // namespace kadro::testing
