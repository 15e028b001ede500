// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "NorviProToolsKit/Errors/ProToolsImportErrors.h"
#include "NorviProToolsKit/Messaging/Connection/BodyConnection.h"
#include "NorviProToolsKit/tests/SystemLogCapture.h"
#include "StandIns/ProTools/StandInTesting/StandInFixture.h"

#include "KadroShared/Core/Async/TaskFailureLog.h"

#include <asio/bind_cancellation_slot.hpp>
#include <asio/cancellation_signal.hpp>
#include <asio/experimental/awaitable_operators.hpp>

#include <thread>

using namespace norvi::protools;
using namespace norvi::protools::testing;
using namespace asio::experimental::awaitable_operators;

namespace {

class Commands : public StandInFixture {
protected:
    void SetUp() override {
        StandInFixture::SetUp();
        client = makeClient();
        run(client->connect("Co", "App"));
    }

    // `status` is a plain number so that a test can also send values the client doesn't know, such
    // as 9. An empty `errorJSON` stands for no error payload at all, which the client treats
    // differently from a payload of "{}": with status 3 the first succeeds and the second fails.
    standin::ScriptedReply reply(int status, std::string errorJSON = "") {
        standin::ScriptedReply r;
        r.status = status;
        r.body = "{}";
        r.errorJSON = std::move(errorJSON);
        return r;
    }

    // Performs the command, then notes its name in `finished`, which outlives the run.
    asio::awaitable<void> performNoting(PTSLCommand command, std::vector<std::string>& finished) {
        // An awaitable is move-only, so once it has a name it must be moved into co_await.
        auto work = perform(*client, command);
        co_await std::move(work);
        // Reached only when the command succeeds; an exception leaves the coroutine first. The
        // order in `finished` is therefore the order of completion, not of starting.
        finished.emplace_back(commandName(command));
    }

    std::shared_ptr<GRPCPTSLClient> client;
};

// The error type here is a general one; only the message text speaks of the registration. Scripted
// as a reply to an ordinary command, this payload sets off a re-registration and one retry.
const std::string notRegistered =
    R"({"errors":[{"command_error_type":"PT_UnknownError","command_error_message":"unknown connection: call RegisterConnection first"}]})";

} // namespace

TEST_F(Commands, WarningsAreKeptNotRaised) {
    auto warned = standin::ScriptedReply::warnings({"clip renamed", "gain clipped"});
    // Replaces the payload with three entries that must all count as harmless: one flagged as a
    // warning, and two of type PT_InfoNote, which pass even with `is_warning` false or absent. The
    // middle entry has no message, so three entries leave two warnings.
    warned.errorJSON = R"({"errors":[{"command_error_message":"clip renamed","is_warning":true},)"
                       R"({"command_error_type":"PT_InfoNote","is_warning":false},)"
                       R"({"command_error_type":"PT_InfoNote","command_error_message":"gain clipped"}]})";
    script(ptsl::CId_Import, warned);
    EXPECT_EQ(run(perform(*client, PTSLCommand::importAudio)).bodyJSON, "{}");
    EXPECT_EQ(client->warningsOfLastCommand(), (std::vector<std::string>{"clip renamed", "gain clipped"}));

    // The list describes the latest command only. A command that brings no warnings has to empty
    // it, or a caller would read the import's warnings as its own.
    run(perform(*client, PTSLCommand::getPTSLVersion));
    EXPECT_TRUE(client->warningsOfLastCommand().empty());
}

// With no fatal error in the payload, the task status alone settles the outcome: 0, 3 and 5
// succeed, 4, 6 and 7 fail, and a number outside the known set fails as unknown instead of
// passing.
TEST_F(Commands, TaskStatusDecidesWithoutFatalErrors) {
    struct Case {
        standin::ScriptedReply reply;
        PTSLCommand command;
        std::optional<std::string> failure; // none: success
    };
    // Status 3 would succeed, so the failure expected of this reply can only come from the absent
    // header.
    auto noHeader = reply(3);
    noHeader.withHeader = false;
    // The two rows with status 4 differ only in payload: none gives "no error payload", while an
    // empty error list gives "warnings-only error payload". The texts use the wire name of the
    // command, which is why importAudio is reported as Import.
    const Case cases[] = {
        {reply(3), PTSLCommand::cut, std::nullopt},
        {reply(0), PTSLCommand::cut, std::nullopt},
        {reply(5), PTSLCommand::cut, std::nullopt},
        {reply(4), PTSLCommand::getTrackList,
         "PTSL GetTrackList failed (status failed) with no error payload"},
        {reply(4, R"({"errors":[]})"), PTSLCommand::getTrackList,
         "PTSL GetTrackList failed (status failed) with warnings-only error payload"},
        {reply(6), PTSLCommand::importAudio,
         "PTSL Import failed (status completedWithBadResponse) with no error payload"},
        {reply(7), PTSLCommand::cut,
         "PTSL Cut failed (status failedWithBadErrorResponse) with no error payload"},
        {reply(9), PTSLCommand::cut, "PTSL Cut reply has an unknown task status (9)"},
        {noHeader, PTSLCommand::cut, "PTSL Cut reply has no header, so its outcome is unknown"},
    };
    for (const auto& c : cases) {
        // Queued under the wire number of the row's own command, because a reply scripted for
        // another command wouldn't be used for this one.
        script(static_cast<ptsl::CommandId>(commandWireNumber(c.command)), c.reply);
        if (!c.failure)
            EXPECT_NO_THROW(run(perform(*client, c.command))) << c.reply.status;
        else
            EXPECT_EQ(failure(perform(*client, c.command)), PTSLError::commandFailed(*c.failure));
    }
}

TEST_F(Commands, FatalErrorsAreClassified) {
    // Builds the JSON by plain concatenation without escaping, so neither argument may contain
    // quotes or backslashes.
    const auto entry = [](std::string type, std::string message) {
        return R"({"errors":[{"command_error_type":")" + type + R"(","command_error_message":")" + message +
               R"("}]})";
    };
    // The version mismatch is recognised in any letter case and inside a longer type name, and
    // gets a default text when the host sends no message. A missing session always gets the fixed
    // text, so the host's "none" is dropped. The last three rows fail as well: a payload without a
    // readable error list is not taken for success, and "pt_infonote" in lower case is not
    // accepted as the harmless PT_InfoNote.
    const std::pair<std::string, PTSLError> cases[] = {
        {entry("x_sdk_versionMismatch", "header 2025 unknown"),
         PTSLError::protocolVersionMismatch("header 2025 unknown")},
        {R"({"errors":[{"command_error_type":"SDK_VersionMismatch"}]})",
         PTSLError::protocolVersionMismatch("Pro Tools rejected the PTSL request-header version")},
        {entry("PT_NoOpenedSession", "none"),
         PTSLError::noOpenSession(std::string(ProToolsImportErrors::noOpenSessionMessage))},
        {entry("PT_FileNotFound", "gone.wav"),
         PTSLError::commandFailed(ProToolsImportErrors::humanize(entry("PT_FileNotFound", "gone.wav")))},
        {"{}", PTSLError::commandFailed(ProToolsImportErrors::humanize("{}"))},
        {"[\"not an error list\"]",
         PTSLError::commandFailed(ProToolsImportErrors::humanize("[\"not an error list\"]"))},
        {R"({"errors":[{"command_error_type":"pt_infonote","is_warning":false}]})",
         PTSLError::commandFailed(ProToolsImportErrors::humanize(
             R"({"errors":[{"command_error_type":"pt_infonote","is_warning":false}]})"))},
    };
    for (const auto& [errorJSON, expected] : cases) {
        // Status 3 succeeds when the payload is empty, so each failure here shows that a fatal
        // error in the payload outranks the status.
        script(ptsl::CId_Cut, reply(3, errorJSON));
        EXPECT_EQ(failure(perform(*client, PTSLCommand::cut)), expected) << errorJSON;
    }
}

TEST_F(Commands, ToleratedErrorsSucceedWhateverTheStatus) {
    script(ptsl::CId_SubscribeToEvents,
           reply(4, R"({"errors":[{"command_error_message":"already subscribed"}]})"));
    std::vector<PTSLCommandError> seen;
    // Receives the parsed errors and decides whether the command may count as done. Copying them
    // to `seen` proves that it was consulted, as opposed to the reply having passed for some other
    // reason.
    auto tolerate = [&](const std::vector<PTSLCommandError>& errors) {
        seen = errors;
        return true;
    };
    EXPECT_NO_THROW(run(perform(*client, PTSLCommand::subscribeToEvents, true, tolerate)));
    EXPECT_EQ(seen.size(), 1u);
    // Tolerated errors are not turned into warnings; only the callback gets to see them.
    EXPECT_TRUE(client->warningsOfLastCommand().empty());
}

TEST_F(Commands, LostRegistrationIsRenewedAndTheCommandRetriedOnce) {
    standIn.restart(); // the host forgets the connection
    run(perform(*client, PTSLCommand::getPTSLVersion));

    // Entry 0 is the registration from SetUp. Then come the command refused under the old
    // connection, the new registration, and the command again. The retry is a new request with its
    // own task number, so the numbers run 2, 3, 4.
    const auto seen = requests();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[1].command, ptsl::CId_GetPTSLVersion);
    EXPECT_EQ(seen[1].taskId, "2");
    EXPECT_EQ(seen[2].command, ptsl::CId_RegisterConnection);
    EXPECT_EQ(seen[2].taskId, "3");
    EXPECT_EQ(seen[2].sessionId, "");
    EXPECT_EQ(seen[3].command, ptsl::CId_GetPTSLVersion);
    EXPECT_EQ(seen[3].taskId, "4");
    // An empty id would also differ from the old one, hence the separate check that the retry
    // carries an id at all.
    EXPECT_NE(seen[3].sessionId, seen[1].sessionId);
    EXPECT_FALSE(seen[3].sessionId.empty());
}

TEST_F(Commands, TheRetryIsNotRetriedAgain) {
    // The first refusal answers the command and sets off the re-registration; the second answers
    // the retry. The retry's refusal must come out as an ordinary command failure, since another
    // round could go on without end.
    script(ptsl::CId_GetPTSLVersion, reply(4, notRegistered));
    script(ptsl::CId_GetPTSLVersion, reply(4, notRegistered));
    EXPECT_EQ(failure(perform(*client, PTSLCommand::getPTSLVersion)),
              PTSLError::commandFailed(ProToolsImportErrors::humanize(notRegistered)));
    // One registration from SetUp and one from the recovery.
    EXPECT_EQ(requestsOf(ptsl::CId_RegisterConnection).size(), 2u);
    EXPECT_EQ(requestsOf(ptsl::CId_GetPTSLVersion).size(), 2u);
}

TEST_F(Commands, UnregisteredRefusalsThatAreNotRetried) {
    // Before any connect the client knows no identity to register with.
    auto fresh = makeClient();
    EXPECT_EQ(failure(perform(*fresh, PTSLCommand::getPTSLVersion)).kind(), PTSLError::Kind::commandFailed);
    // The refused command itself is still the last request, sent without a session id; no
    // registration followed it.
    EXPECT_EQ(requests().back().sessionId, "");

    // Recovery refused by the caller; a refusal that is also a missing session fails as such.
    const std::string bothRefusals =
        R"({"errors":[{"command_error_type":"PT_NoOpenedSession","command_error_message":"RegisterConnection first"}]})";
    script(ptsl::CId_GetSessionName, reply(4, bothRefusals));
    EXPECT_EQ(failure(perform(*client, PTSLCommand::getSessionName, false)).kind(),
              PTSLError::Kind::noOpenSession);

    // Streamed event polling is excluded from the retry.
    script(ptsl::CId_PollEvents, reply(4, notRegistered));
    EXPECT_EQ(failure(perform(*client, PTSLCommand::pollEvents)).kind(), PTSLError::Kind::commandFailed);
    // The count covers the whole test, the fresh client included: the only registration is the one
    // made in SetUp.
    EXPECT_EQ(requestsOf(ptsl::CId_RegisterConnection).size(), 1u);
}

TEST_F(Commands, TransportFailuresKeepOrDropTheRegistration) {
    standin::ScriptedReply cancelled;
    cancelled.failure = standin::GrpcFailure{1, "CANCELLED"};
    script(ptsl::CId_Cut, cancelled);
    SystemLogCapture log;
    // A CANCELLED the host gives unasked is a failure of the connection.
    EXPECT_EQ(failure(perform(*client, PTSLCommand::cut)), PTSLError::connectionFailed("CANCELLED"));
    EXPECT_NE(log.take().find("PTSL Cut: transient connection failure (CANCELLED) — registration kept"),
              std::string::npos);
    // While registered, connect sends nothing, so calling it shows from outside whether the
    // registration survived: the count stays at 1 if it did and rises to 2 if not.
    run(client->connect("Co", "App"));
    EXPECT_EQ(requestsOf(ptsl::CId_RegisterConnection).size(), 1u)
        << "a transient failure dropped the registration";

    standin::ScriptedReply refused;
    refused.failure = standin::GrpcFailure{14, "connection reset"};
    script(ptsl::CId_Cut, refused);
    // Unlike the CANCELLED above, this failure drops the registration. Nothing is sent at that
    // moment; the new registration comes with the next connect, so the count is first still 1 and
    // then 2.
    EXPECT_EQ(failure(perform(*client, PTSLCommand::cut)), PTSLError::connectionFailed("connection reset"));
    EXPECT_EQ(requestsOf(ptsl::CId_RegisterConnection).size(), 1u) << "commands never register by themselves";
    run(client->connect("Co", "App"));
    EXPECT_EQ(requestsOf(ptsl::CId_RegisterConnection).size(), 2u);
}

// A call its caller cancels (a Stop) while the host holds it, or while the re-registration it set off
// is on the wire, ends as an abort, noted at info level: no connection or re-registration failure.
TEST_F(Commands, ACallItsCallerCancelsIsAnAbortNotAConnectionFailure) {
    struct Row {
        const char* what;
        bool reRegistering; // else the host holds the call itself
        const char* noted;
    };
    const std::vector<Row> rows{
        {"the call held", false, "PTSL Cut: cancelled by its caller"},
        {"the re-registration held", true, "PTSL Cut: re-registration cut short by its caller"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        auto held = reply(3);
        // The Cut is refused at once and the registration it causes is held instead. The delay is
        // short because the connect at the end of the row may have to wait for it.
        if (row.reRegistering) {
            script(ptsl::CId_Cut, reply(4, notRegistered));
            held.delay = std::chrono::milliseconds(100);
            script(ptsl::CId_RegisterConnection, held);
        } else {
            // Far longer than the polling loops below wait, so the call can't finish by itself
            // before the cancel arrives.
            held.delay = std::chrono::minutes(2);
            script(ptsl::CId_Cut, held);
        }
        // Both rows use the same client and request record, so each compares with the counts at
        // its own start. The second row, for example, starts with one Cut already recorded.
        const auto registrations = requestsOf(ptsl::CId_RegisterConnection).size();
        const auto cuts = requestsOf(ptsl::CId_Cut).size();
        // The cancel must not come before the host has the request in question; earlier, it would
        // hit the call in a different state from the one the row names.
        const auto reached = [&] {
            return row.reRegistering ? requestsOf(ptsl::CId_RegisterConnection).size() > registrations
                                     : requestsOf(ptsl::CId_Cut).size() > cuts;
        };
        SystemLogCapture log;
        asio::cancellation_signal cancel;
        // The slot ties `cancel` to the spawned call, and the future holds its result or
        // exception, so the test can go on while the call is pending.
        auto done = asio::co_spawn(io, perform(*client, PTSLCommand::cut),
                                   asio::bind_cancellation_slot(cancel.slot(), asio::use_future));
        // An io_context that has run out of work stays stopped, and poll() would then return
        // without running a handler.
        io.restart();
        // Polling in small steps leaves the test in control between handlers, so it can emit the
        // cancel on the same thread that runs the call. The loop gives up after 5000 rounds of at
        // least 1 ms each.
        for (int i = 0; i < 5000 && !reached(); ++i) {
            io.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(reached());
        // A coroutine started with co_spawn reacts by default to terminal cancellation only; a
        // weaker type would be ignored. Emitting merely asks for the end, so the context has to be
        // polled further until the future is ready.
        cancel.emit(asio::cancellation_type::terminal);
        for (int i = 0; i < 5000 && !kadro::testing::isReady(done); ++i) {
            io.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Must stop the test here: get() on an unfinished future would block forever, as nothing
        // else runs `io`.
        ASSERT_TRUE(kadro::testing::isReady(done));
        // Stays null if the call succeeds in spite of the cancel; the message below then says "no
        // failure".
        std::exception_ptr error;
        try {
            done.get();
        } catch (...) {
            error = std::current_exception();
        }
        EXPECT_TRUE(kadro::isAbortFailure(error)) << (error ? kadro::describeFailure(error) : "no failure");
        const auto lines = log.take();
        EXPECT_EQ(lines.find("transient connection failure"), std::string::npos) << lines;
        EXPECT_EQ(lines.find("re-registration FAILED"), std::string::npos) << lines;
        EXPECT_NE(lines.find(row.noted), std::string::npos) << lines;
        // A connect now joins the held re-registration or follows it, so the host is left settled.
        run(client->connect("Co", "App"));
        // Only the held call must leave the count as it was. In the other row a registration is
        // sent by design, so the count has already grown.
        if (!row.reRegistering)
            EXPECT_EQ(requestsOf(ptsl::CId_RegisterConnection).size(), registrations)
                << "the cancelled call dropped the registration";
    }
}

TEST_F(Commands, BodiesThatCannotBeEncodedUseATaskNumberAndSendNothing) {
    // The byte 0xFF never occurs in valid UTF-8, so this text can't be written as JSON. The
    // failing call still uses up task number 2: the next command is sent as 3, yet only the second
    // request on record.
    EXPECT_THROW(run(client->perform(PTSLCommand::cut, BodyConnection{"\xff", ""}, nullptr, true)),
                 std::exception);
    run(perform(*client, PTSLCommand::getPTSLVersion));
    EXPECT_EQ(requests().size(), 2u);
    EXPECT_EQ(requests().back().taskId, "3");
}

TEST_F(Commands, CommandsInterleaveWhileTheyWaitForTheHost) {
    using namespace std::chrono_literals;
    auto slow = reply(3);
    slow.delay = 500ms;
    script(ptsl::CId_Cut, slow);
    script(ptsl::CId_Paste, reply(3));
    std::vector<std::string> finished;
    // The && operator starts both and completes when both are done. Cut is the left operand and
    // starts first, which fixes its task number as 2, although the 500 ms delay makes it finish
    // last.
    auto both = performNoting(PTSLCommand::cut, finished) && performNoting(PTSLCommand::paste, finished);
    run(std::move(both));
    EXPECT_EQ(finished, (std::vector<std::string>{"Paste", "Cut"})) << "the slow command held the other back";
    // Task numbers follow the order the commands started; the host may receive them either way.
    EXPECT_EQ(requestsOf(ptsl::CId_Cut).at(0).taskId, "2");
    EXPECT_EQ(requestsOf(ptsl::CId_Paste).at(0).taskId, "3");
}
