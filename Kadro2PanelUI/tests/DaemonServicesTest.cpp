// The daemon-backed services against a scripted daemon on a real socket: what each sends as the daemon
// decodes it, what each makes of the answer, and how failures reach the caller and the client's error.
#include "Kadro2PanelUI/Core/Services/Daemon/DaemonAAFReader.h"
#include "Kadro2PanelUI/Core/Services/Daemon/DaemonAudioConverter.h"
#include "Kadro2PanelUI/Core/Services/Daemon/DaemonProToolsUI.h"
#include "Kadro2PanelUI/Core/Services/Daemon/DaemonProjectClassifier.h"
#include "Kadro2PanelUI/tests/DaemonClientTestSupport.h"

#include "NorviQuillonKit/QuillonDaemon/QuillonDaemonError.h"

#include "KadroShared/Core/Async/OneShot.h"
#include "KadroShared/Core/Async/Ready.h"
#include "KadroShared/Core/Async/TaskHandle.h"
#include "KadroShared/Core/Protocols/PanelEmpty.h"
#include "KadroShared/Models/Panel/PanelClassification.h"
#include "KadroShared/Models/Panel/PanelPath.h"
#include "KadroShared/Testing/LogCapture.h"

#include <gtest/gtest.h>
#include <map>

namespace kadro {
namespace {

using namespace kadro::testing;
using namespace std::chrono_literals;

// Each test calls serve() first if it wants a daemon; without that call nothing answers on the
// socket. The scratch roots are declared before the daemon and the client, so they are in force
// before either is made and, as members are destroyed in reverse order, until both are gone.
class DaemonServicesTest : public ::testing::Test {
protected:
    // Closing is a coroutine, so it is run to its end here, while the daemon member still exists.
    void TearDown() override { runOnMain(client->close()); }

    // The paths come from a default client configuration made while the scratch roots are in
    // force, so the daemon listens where the client looks.
    void serve(ScriptedPanelRouter::Script script) {
        daemon.emplace(KadroPanelClient::Configuration().paths, std::move(script));
    }
    // Needs serve() to have been called, as it dereferences the daemon.
    std::vector<ReceivedRequest> received(std::uint8_t opcode) const {
        return daemon->router->received(opcode);
    }

    DaemonScratchRoots roots;
    std::optional<ScriptedPanelDaemon> daemon;
    std::shared_ptr<KadroPanelClient> client = KadroPanelClient::make();
};

// The daemon's refusal of a request, as an error frame with `code` and `message`.
asio::awaitable<quillon::Bytes> servicesRefusal(std::string code, std::string message) {
    throw quillon::QuillonDaemonError::refused(code, message);
    // Not reached, but a co_return makes this function a coroutine: the error is then raised when
    // the router awaits the answer and not when the script is called.
    co_return quillon::Bytes{};
}

// For answers that already are JSON; wraps them in the same "value" object that replyOf() builds
// for typed ones.
quillon::Bytes servicesReplyJson(const Json& value) {
    return quillon::PanelCodec::encodeValue(Json{{"value", value}});
}

// The ids are random, so a test keeps the project it sent and compares the answer with that one.
// The count matters too: a failed classification reports it as the number of clips without a
// result.
Project servicesProjectWithClips(int count) {
    Project project;
    project.name = "Reel 1";
    for (int i = 0; i < count; ++i) {
        Clip clip;
        clip.id = EntityID<Clip>{Uuid::random()};
        clip.name = "clip " + std::to_string(i);
        project.clips.emplace(clip.id, clip);
    }
    return project;
}

TEST_F(DaemonServicesTest, ReaderSendsThePlainPathAndOnlyExtractionSetsItsFlag) {
    serve([](const ReceivedRequest& request, auto) -> asio::awaitable<quillon::Bytes> {
        // The check has an opcode of its own, while both kinds of session read share 0x07 and
        // differ only in the flag of their payload.
        if (request.opcode.rawValue == 0x09) co_return replyOf(morvane::AAFCheckResult{});
        co_return replyOf(morvane::AAFSessionPayload{});
    });
    DaemonAAFReader reader(client);
    // An accent, spaces, parentheses and a literal %20: had the path been turned into a URL or
    // unescaped on its way, it would no longer equal file.string() at the daemon.
    const std::filesystem::path file = "/media/Projet été/Reel 1 (v2)%20.aaf";
    EXPECT_EQ(runOnMain(reader.session(file)), morvane::AAFSessionPayload{});
    EXPECT_EQ(runOnMain(reader.extractSession(file)), morvane::AAFSessionPayload{});
    EXPECT_EQ(runOnMain(reader.check(file)), morvane::AAFCheckResult{});

    const auto reads = received(0x07);
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[0].value<PanelPath>(), (PanelPath{file.string(), false}));
    EXPECT_EQ(reads[1].value<PanelPath>(), (PanelPath{file.string(), true}));
    const auto checks = received(0x09);
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].value<PanelPath>(), (PanelPath{file.string(), false}));
}

TEST_F(DaemonServicesTest, ConverterAnswersTheDaemonsCopyOrNone) {
    serve([](const ReceivedRequest& request, auto) -> asio::awaitable<quillon::Bytes> {
        // Answers by path, so that one converter meets both a copy and an empty answer.
        if (request.value<PanelPath>().path == "/a.mxf")
            co_return replyOf(std::optional<std::string>("/tmp/a.wav"));
        co_return replyOf(std::optional<std::string>());
    });
    DaemonAudioConverter converter(client);
    EXPECT_EQ(runOnMain(converter.playableCopy("/a.mxf")), "/tmp/a.wav");
    EXPECT_EQ(runOnMain(converter.playableCopy("/b.mxf")), std::nullopt);
    EXPECT_EQ(received(0x0d).size(), 2u);
    // An empty answer is a valid one and must not be recorded as an error, unlike the same nullopt
    // in the next test.
    EXPECT_EQ(client->error(), std::nullopt);
}

// No daemon is served here. The converter turns the failure into nullopt and leaves its reason
// only in the client's error, while the reader throws the same text.
TEST_F(DaemonServicesTest, WithoutDaemonTheConverterAnswersNoneAndTheReaderFailsAlike) {
    DaemonAudioConverter converter(client);
    DaemonAAFReader reader(client);
    EXPECT_EQ(runOnMain(converter.playableCopy("/a.mxf")), std::nullopt);
    // Copied before the read, so the reader's message is compared with the one the converter's
    // call left behind.
    const auto error = client->error();
    ASSERT_EQ(error, "the panel helper could not be started");
    try {
        runOnMain(reader.session("/a.aaf"));
        FAIL() << "the read succeeded";
    } catch (const std::exception& e) {
        EXPECT_EQ(e.what(), *error);
    }
}

// The request itself succeeds, but a string cannot be decoded as a session payload. The failure
// arises on the client's side and still has to reach both the caller and the client's error.
TEST_F(DaemonServicesTest, AnAnswerOfAnotherShapeFailsTheReadAndSetsError) {
    serve([](const ReceivedRequest&, auto) -> asio::awaitable<quillon::Bytes> {
        co_return replyOf(std::string("x"));
    });
    DaemonAAFReader reader(client);
    EXPECT_THROW(runOnMain(reader.session("/a.aaf")), quillon::QuillonWireError);
    EXPECT_TRUE(client->error());
}

// One user-interface operation: what it must send, the daemon's answer and the result it must give.
struct UIActionRow {
    PanelUIAction sent;
    // Sent back inside the "value" object by servicesReplyJson().
    Json answer;
    // Gives JSON whatever the operation returns, so that operations with different result types
    // fit into one table.
    std::function<asio::awaitable<Json>(DaemonProToolsUI&)> call;
    Json result; // null for operations without a result
};

// `f` is taken by value and so lives in the coroutine's frame. `ui` is only referenced and has to
// outlive the run, as it does while runOnMain() waits for the end.
template <class F> asio::awaitable<Json> encodedResult(F f, DaemonProToolsUI& ui) {
    auto calling = f(ui);
    co_return encode(co_await std::move(calling));
}
// Ends in a null JSON value, which equals the empty result of the table's rows for operations that
// return nothing.
template <class F> asio::awaitable<Json> noResult(F f, DaemonProToolsUI& ui) {
    auto calling = f(ui);
    co_await std::move(calling);
    co_return Json();
}
// The lambda is not a coroutine itself: it copies `f` into encodedResult(), so the awaitable does
// not depend on the lambda object still being alive.
template <class F> std::function<asio::awaitable<Json>(DaemonProToolsUI&)> uiResultOf(F f) {
    return [f](DaemonProToolsUI& ui) { return encodedResult(f, ui); };
}
template <class F> std::function<asio::awaitable<Json>(DaemonProToolsUI&)> uiNoResult(F f) {
    return [f](DaemonProToolsUI& ui) { return noResult(f, ui); };
}

TEST_F(DaemonServicesTest, EveryUIOperationSendsItsActionAndDecodesItsAnswer) {
    using UI = DaemonProToolsUI;
    // An action lists its name, two texts, a whole number, a flag and a last number; what an
    // operation does not use stays empty or zero. The last number carries the time limit in whole
    // seconds, cut and not rounded: 2900 ms is sent as 2. The colour call puts its second
    // argument, 7, there.
    const std::vector<UIActionRow> rows = {
        {{"focus", "", "", 0, false, 0},
         Json::object(),
         uiNoResult([](UI& ui) { return ui.bringToFront(); }),
         {}},
        {{"closeVideo", "", "", 0, false, 0},
         "notOpen",
         uiResultOf([](UI& ui) { return ui.closeVideoWindow(); }),
         "notOpen"},
        {{"tab", "", "", 0, false, 0}, Json::object(), uiNoResult([](UI& ui) { return ui.pressTab(); }), {}},
        {{"prepare", "", "", 0, false, 0},
         Json::array({"trackAndEditSelection"}),
         uiResultOf([](UI& ui) { return ui.prepareProTools(); }),
         Json::array({"trackAndEditSelection"})},
        {{"frameRate", "", "", 0, false, 2},
         1,
         uiResultOf([](UI& ui) { return ui.watchForFrameRateAlert(2900ms); }),
         1},
        {{"mismatch", "", "", 0, false, 0},
         2,
         uiResultOf([](UI& ui) { return ui.dismissAutomationMismatch(); }),
         2},
        {{"width", "", "", 0, true, 0},
         3,
         uiResultOf([](UI& ui) { return ui.changeSelectedTracksWidth(true); }),
         3},
        {{"duplicate", "", "", 4, false, 0},
         Json::array({"Insert"}),
         uiResultOf([](UI& ui) { return ui.duplicateSelectedTracks(4); }),
         Json::array({"Insert"})},
        {{"delete", "", "", 0, false, 0},
         Json::object(),
         uiNoResult([](UI& ui) { return ui.deleteSelectedTracks(); }),
         {}},
        {{"color", "", "", 3, false, 7.0},
         "clickedGrid",
         uiResultOf([](UI& ui) { return ui.colorSelection(3, 7); }),
         "clickedGrid"},
        {{"closePalette", "", "", 0, false, 0},
         true,
         uiResultOf([](UI& ui) { return ui.closeColorPalette(); }),
         true},
        {{"scroll", "  Dia 1 \"A\" ", "", 0, true, 0},
         Json::object(),
         uiNoResult([](UI& ui) { return ui.scrollSelectedTrackIntoView("  Dia 1 \"A\" ", true); }),
         {}},
        {{"move", "Track/Move To", "Folder 2", 0, false, 0},
         Json::object(),
         uiNoResult([](UI& ui) { return ui.moveSelectedTracks("Track/Move To", "Folder 2"); }),
         {}},
    };
    // Keyed by the action's name, so a name may stand in the table only once; a second row would
    // replace the first one's answer.
    std::map<std::string, Json> answers;
    for (const auto& row : rows)
        answers[row.sent.name] = row.answer;
    // The script runs on the daemon's thread and therefore has its own copy of the answers. at()
    // throws for a name outside the table, so a wrongly named action gets no default answer.
    serve([answers](const ReceivedRequest& request, auto) {
        return ready(servicesReplyJson(answers.at(request.value<PanelUIAction>().name)));
    });

    auto ui = DaemonProToolsUI::make(client);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.sent.name);
        EXPECT_EQ(runOnMain(row.call(*ui)), row.result);
        const auto sent = received(0x10);
        ASSERT_FALSE(sent.empty());
        // The daemon's list grows with every row. The calls run one after another, so the last
        // entry belongs to the current row.
        EXPECT_EQ(sent.back().value<PanelUIAction>(), row.sent);
    }
    EXPECT_EQ(client->error(), std::nullopt);
}

// The choice travels as a text, and the script looks at that text to decide between an answer and
// none. Times are cut to whole seconds here as well: 500 ms arrives as 0 and 12 s as 12.
TEST_F(DaemonServicesTest, MissingFilesSendsThePreferredChoiceAndWholeSeconds) {
    serve([](const ReceivedRequest& request, auto) -> asio::awaitable<quillon::Bytes> {
        const auto action = request.value<PanelUIAction>();
        if (action.text == "Skip All") co_return replyOf(std::optional(MissingFilesChoice::skipAll));
        co_return replyOf(std::optional<MissingFilesChoice>()); // no dialog appeared
    });
    auto ui = DaemonProToolsUI::make(client);
    EXPECT_EQ(runOnMain(ui->answerMissingFiles(500ms, MissingFilesChoice::automaticRelink)), std::nullopt);
    EXPECT_EQ(runOnMain(ui->answerMissingFiles(12s, MissingFilesChoice::skipAll)),
              MissingFilesChoice::skipAll);
    const auto sent = received(0x10);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].value<PanelUIAction>(),
              (PanelUIAction{"missing", "Automatically Find & Relink", "", 0, false, 0}));
    EXPECT_EQ(sent[1].value<PanelUIAction>(), (PanelUIAction{"missing", "Skip All", "", 0, false, 12}));
}

// The script throws a QuillonDaemonError on the daemon's side; what the caller catches is a
// QuillonWireError whose error frame carries the same code and message.
TEST_F(DaemonServicesTest, BusyRefusalReachesTheCallerAndTheClientsError) {
    const std::string busy = "Wait until the Kadro job finishes before changing the Pro Tools session.";
    serve([busy](const ReceivedRequest&, auto) { return servicesRefusal("busy", busy); });
    auto ui = DaemonProToolsUI::make(client);
    try {
        runOnMain(ui->pressTab());
        FAIL() << "the action succeeded";
    } catch (const quillon::QuillonWireError& e) {
        ASSERT_TRUE(e.errorFrame());
        EXPECT_EQ(e.errorFrame()->code(), "busy");
        EXPECT_EQ(e.errorFrame()->message(), busy);
    }
    ASSERT_TRUE(client->error());
    // Looks for the message inside the client's error, which may hold more text around it.
    EXPECT_NE(client->error()->find(busy), std::string::npos);
}

// Reports an empty progress, then a classification stage, and answers `answer`.
asio::awaitable<quillon::Bytes> servicesStagedAnswer(quillon::PanelDaemonRouter::Progress progress,
                                                     ClassificationResult answer) {
    // An empty payload cannot be decoded as a stage. The classifier has to pass over it and go on,
    // so the caller sees one progress value although two are sent.
    auto empty = progress({0, 1, {}});
    co_await std::move(empty);
    auto stage =
        progress({0, 1, quillon::PanelCodec::encode(ClassificationProgress::classifyingClips(3, 10))});
    co_await std::move(stage);
    co_return replyOf(answer);
}

TEST_F(DaemonServicesTest, ClassificationForwardsDecodableProgressBeforeItsResult) {
    const auto project = servicesProjectWithClips(2);
    ClassificationResult answer{std::nullopt, project, {}, 1};
    // The answer is copied into the coroutine when the request arrives, and the test waits for the
    // reply before its local variables end.
    serve([&answer](const ReceivedRequest&, quillon::PanelDaemonRouter::Progress progress) {
        return servicesStagedAnswer(std::move(progress), answer);
    });
    DaemonProjectClassifier classifier(client);
    std::vector<ClassificationProgress> seen;
    const auto result = runOnMain(classifier.classify(
        project, ImportSettings{}, [&](const ClassificationProgress& p) { seen.push_back(p); }));
    EXPECT_EQ(result, answer);
    EXPECT_EQ(seen, std::vector<ClassificationProgress>{ClassificationProgress::classifyingClips(3, 10)});
    const auto sent = received(0x0c);
    ASSERT_EQ(sent.size(), 1u);
    const auto request = sent[0].value<PanelClassification>();
    EXPECT_EQ(request.project, project);
    // The id is made by the classifier. It must not be the default one, because a later cancel
    // names its run by this id.
    EXPECT_NE(request.id, Uuid());
}

// The classification daemon of the cancel test: the cancel (0x17) resumes the held classify, which
// still answers.
asio::awaitable<quillon::Bytes> servicesAnswerOnceCancelled(std::uint8_t opcode, OneShot<quillon::Bytes> cancelSeen,
                                                           Project project) {
    // Called once for the classify request and once for the cancel. Both get a copy of the same
    // OneShot, so resuming it here releases the classify call that waits below.
    if (opcode == 0x17) {
        cancelSeen.resume({});
        co_return replyOf(PanelEmpty{});
    }
    auto waiting = cancelSeen.wait();
    co_await std::move(waiting);
    // This late answer reports 0 clips without a result and no failure, which differs from what
    // the test expects, so a client that accepted it would be noticed.
    co_return replyOf(ClassificationResult{std::nullopt, project, {}, 0});
}

// Classifies `project` into `result`, first waiting on `first` (ended by the task's cancellation) if given.
asio::awaitable<void> servicesClassifyInto(DaemonProjectClassifier& classifier, Project project,
                                           std::optional<ClassificationResult>& result,
                                           std::optional<OneShot<bool>> first) {
    // By default asio throws at the next co_await of a cancelled coroutine. Turning that off lets
    // classify() be called and awaited in a cancelled task, so that its own answer reaches
    // `result`.
    co_await asio::this_coro::throw_if_cancelled(false);
    // The cancellation ends this wait with an exception. It is swallowed, so that classify()
    // starts in a task that is already cancelled.
    if (first) {
        try {
            auto waiting = first->wait();
            co_await std::move(waiting);
        } catch (const std::exception&) {
        }
    }
    auto running = classifier.classify(project, ImportSettings{}, {});
    result = co_await std::move(running);
}

TEST_F(DaemonServicesTest, CancelledClassificationCancelsTheRunOnceAndEndsAsFailure) {
    const auto project = servicesProjectWithClips(3);
    OneShot<quillon::Bytes> cancelSeen;
    serve([cancelSeen, project](const ReceivedRequest& request, auto) {
        return servicesAnswerOnceCancelled(request.opcode.rawValue, cancelSeen, project);
    });
    DaemonProjectClassifier classifier(client);
    std::optional<ClassificationResult> result;
    const auto task = spawn(MainExecutor::get(), servicesClassifyInto(classifier, project, result, std::nullopt),
                            "test classification");
    // Waits until the daemon holds the request. An earlier cancel would test the case of the next
    // test, in which nothing is sent.
    while (received(0x0c).empty())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    task.cancel();
    // The result is written by a coroutine on this same thread, so the event loop has to be turned
    // for it to arrive.
    while (!result)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);

    ASSERT_TRUE(result->failure);
    EXPECT_EQ(result->project, project);
    EXPECT_TRUE(result->verdicts.empty());
    // All three clips count as unclassified, and not the 0 of the daemon's late answer.
    EXPECT_EQ(result->clipsWithoutModelResult, 3);
    const auto cancels = received(0x17);
    ASSERT_EQ(cancels.size(), 1u);
    // The cancel's payload is the bare id of the run, the same one that the classify request
    // carried.
    EXPECT_EQ(cancels[0].value<Uuid>(), received(0x0c)[0].value<PanelClassification>().id);
}

TEST_F(DaemonServicesTest, ClassificationFromACancelledTaskSendsNothing) {
    serve([](const ReceivedRequest&, auto) -> asio::awaitable<quillon::Bytes> {
        co_return replyOf(PanelEmpty{});
    });
    const auto project = servicesProjectWithClips(2);
    DaemonProjectClassifier classifier(client);
    // Nothing resumes it, so the wait can end only through the task's cancellation.
    OneShot<bool> never;
    std::optional<ClassificationResult> result;
    const auto task =
        spawn(MainExecutor::get(), servicesClassifyInto(classifier, project, result, never), "test classification");
    // Gives the task a turn to start and reach its wait before it is cancelled.
    QCoreApplication::processEvents();
    task.cancel();
    while (!result)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);

    ASSERT_TRUE(result->failure);
    EXPECT_EQ(result->project, project);
    EXPECT_EQ(result->clipsWithoutModelResult, 2);
    // Looks at all opcodes: neither a classify request nor a cancel for it may have gone out.
    EXPECT_TRUE(daemon->router->received().empty());
}

// Here classify() does not throw, unlike the reader without a daemon. It answers with the
// failure's text and the project as given, and counts both clips as having no result.
TEST_F(DaemonServicesTest, ClassificationWithoutDaemonLogsOnceAndAnswersTheFailure) {
    LogCapture log;
    const auto project = servicesProjectWithClips(2);
    DaemonProjectClassifier classifier(client);
    const auto result = runOnMain(classifier.classify(project, ImportSettings{}, {}));
    EXPECT_EQ(result.failure, "the panel helper could not be started");
    EXPECT_EQ(result.project, project);
    EXPECT_EQ(result.clipsWithoutModelResult, 2);
    // Comparing with a list of one shows that the failure is logged a single time.
    EXPECT_EQ(log.messages("Panel classification failed: "),
              std::vector<std::string>{"Panel classification failed: the panel helper could not be started"});
    // The same text stands in the result, the log line and the client's error.
    EXPECT_EQ(client->error(), result.failure);
}

} // namespace
} // namespace kadro
