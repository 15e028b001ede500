// The account state over the daemon's account command: each operation's request body (as Python's
// plistlib reads it), its result and failure texts, what is kept in the defaults, the account request
// with its delay and waiting action, and the admission of runs.
#include "Kadro2PanelUI/Core/Errors/PanelError.h"
#include "Kadro2PanelUI/tests/PanelAccessTestSupport.h"
#include "KadroShared/Testing/PlistlibReader.h"

namespace kadro {
namespace {

using namespace kadro::testing;
using Mode = AccountScript::Mode;
using namespace std::chrono_literals;

using Operation = std::function<asio::awaitable<void>(PanelAccess&)>;

// One row of the table: the reply to give, the operation to run and all that must hold afterwards.
// `body` is compared as plain text, so its keys have to stay sorted and without spaces.
struct OperationCase {
    const char* name;
    AccountScript script;
    Operation operation;
    const char* body;    // the request's value, JSON with sorted keys
    const char* failure; // "" when it succeeds
    std::optional<PanelAccount> account;
};

const PanelAccount ada{"u-1", "ada@example.com"};

PanelAccountReply failing(const char* text) {
    return PanelAccountReply::failed(text);
}
PanelAccountReply needingCode() {
    return PanelAccountReply::askingForCode();
}

// Fits signUp, which answers a bool, to the Operation type, which answers nothing. A wrong answer
// becomes an exception such as "signUp answered 0", which then shows up as a failure text the row
// does not expect.
asio::awaitable<void> signUpExpecting(PanelAccess& a, bool needsCode) {
    const bool asked = co_await a.signUp("Ada", "Lovelace", "ada@example.com", "secret1", true);
    if (asked != needsCode) throw std::runtime_error("signUp answered " + std::to_string(asked));
}

std::vector<OperationCase> operationCases() {
    const AccountScript adaReply{Mode::reply, accountReply("u-1", "ada@example.com")};
    const auto signIn = [](PanelAccess& a) { return a.signIn("ada@example.com", "pw1"); };
    const char* signInBody = R"({"action":"signIn","email":"ada@example.com","password":"pw1"})";
    // A silent, an undecodable and a refused request all end in this one text for a sign-in, so
    // callers cannot tell them apart by it.
    const char* notAnswering = DaemonAccountBackend::notAnswering;
    // An empty reply means something different for each operation. A sign-in without an account
    // fails with a general text, the browser sign-in reports that it is not available, while
    // resending a code and signing out succeed. A failing refresh gives no failure text at all.
    return {
        {"sign-in", adaReply, signIn, signInBody, "", ada},
        {"sign-in failure text", {Mode::reply, failing("Invalid login credentials")}, signIn, signInBody,
         "Invalid login credentials", std::nullopt},
        {"sign-in without account", {Mode::reply, {}}, signIn, signInBody,
         "Something went wrong. Please try again.", std::nullopt},
        {"sign-in silent for 330 s", {Mode::silent, {}}, signIn, signInBody, notAnswering, std::nullopt},
        {"sign-in undecodable", {Mode::undecodable, {}}, signIn, signInBody, notAnswering, std::nullopt},
        {"sign-in refused", {Mode::refused, {}}, signIn, signInBody, notAnswering, std::nullopt},
        {"sign-up needing a code", {Mode::reply, needingCode()},
         [](PanelAccess& a) { return signUpExpecting(a, true); },
         R"({"action":"signUp","email":"ada@example.com","firstName":"Ada","lastName":"Lovelace","password":"secret1"})",
         "", std::nullopt},
        {"sign-up signed in", adaReply, [](PanelAccess& a) { return signUpExpecting(a, false); },
         R"({"action":"signUp","email":"ada@example.com","firstName":"Ada","lastName":"Lovelace","password":"secret1"})",
         "", ada},
        {"code", adaReply, [](PanelAccess& a) { return a.verifySignUpCode("ada@example.com", "123456"); },
         R"({"action":"verifySignUpCode","code":"123456","email":"ada@example.com"})", "", ada},
        {"wrong code", {Mode::reply, failing("Token has expired or is invalid")},
         [](PanelAccess& a) { return a.verifySignUpCode("ada@example.com", "000000"); },
         R"({"action":"verifySignUpCode","code":"000000","email":"ada@example.com"})",
         "Token has expired or is invalid", std::nullopt},
        {"resend", {Mode::reply, {}}, [](PanelAccess& a) { return a.resendSignUpCode("ada@example.com"); },
         R"({"action":"resendSignUpCode","email":"ada@example.com"})", "", std::nullopt},
        {"browser sign-in not offered", {Mode::reply, {}}, [](PanelAccess& a) { return a.signInWithGoogle(); },
         R"({"action":"beginGoogleLogin"})", "Google sign-in is not available yet.", std::nullopt},
        {"refresh finding a session", adaReply, [](PanelAccess& a) { return a.refresh(); },
         R"({"action":"currentAccount"})", "", ada},
        {"refresh failing", {Mode::silent, {}}, [](PanelAccess& a) { return a.refresh(); },
         R"({"action":"currentAccount"})", "", std::nullopt},
        {"sign-out", {Mode::reply, {}}, [](PanelAccess& a) { return a.signOut(); }, R"({"action":"signOut"})",
         "", std::nullopt},
    };
}

class PanelAccessTest : public PanelAccessFixture {};

// Runs the rows one after another and gathers their requests, so that plistlib decodes them in a
// single call at the end.
TEST_F(PanelAccessTest, EachOperationSendsItsFieldsAndTakesItsReply) {
    const auto cases = operationCases();
    std::vector<ReceivedRequest> bodies;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An account kept by the previous row would be read by the new state. A sign-in would then
        // complete without the daemon and send no request, and the count below would fail.
        std::filesystem::remove(roots.folder / "defaults.json");
        auto& access = makeAccess();
        int runs = 0;
        // Asked before each operation, so every row also shows whether that operation runs a
        // waiting action.
        access.ask([&runs] { ++runs; });
        script(c.script);
        // The received requests add up over the rows, so each row is measured against the count
        // before it. Exactly one more is allowed, which also rules out a repeated attempt after a
        // failure.
        const auto before = accountRequests().size();
        EXPECT_EQ(failureOf(c.operation(access)), c.failure);
        const auto requests = accountRequests();
        // Stops the test before requests.back() could pick up a request of an earlier row.
        ASSERT_EQ(requests.size(), before + 1);
        bodies.push_back(requests.back());
        EXPECT_EQ(access.account(), c.account);
        // The account is written to the defaults exactly when the state has one; a failed
        // operation leaves no key behind.
        EXPECT_EQ(openDefaults()->contains(PanelAccess::accountKey), c.account.has_value());
        // A sign-in runs the waiting action once; everything else leaves it waiting.
        EXPECT_EQ(runs, c.account && std::string(c.name) != "refresh finding a session" ? 1 : 0);
        // Compared as strings because both are character pointers. The silent refresh is not
        // covered by this check, since its row expects no failure text.
        if (std::string(c.failure) == DaemonAccountBackend::notAnswering) {
            EXPECT_TRUE(client->error());
        }
        runOnMain(client->close());
    }
    std::vector<Bytes> payloads;
    for (const auto& body : bodies)
        payloads.push_back(body.payload);
    const auto values = plistlibJsonLines(payloads, roots.folder.path(), "['value']");
    // The values are matched to the rows by index, so their number has to agree before the loop
    // reads them.
    ASSERT_EQ(values.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(values[i], cases[i].body) << cases[i].name;
}

// Signs in and out with one state and then opens another over the same defaults. The account must
// be gone, while the two marks, that there was an account and that the welcome was seen, must
// remain.
TEST_F(PanelAccessTest, KeysAreReadAgainByANewInstance) {
    auto& first = makeAccess();
    EXPECT_FALSE(first.account());
    EXPECT_FALSE(first.hadAccount());
    EXPECT_FALSE(first.welcomeSeen());
    replyWith(accountReply("u-1", "ada@example.com"));
    perform(first.signIn("ada@example.com", "pw1"));
    first.markWelcomeSeen();
    replyWith({});
    perform(first.signOut());

    auto& second = makeAccess();
    EXPECT_FALSE(second.account());
    EXPECT_TRUE(second.hadAccount());
    EXPECT_TRUE(second.welcomeSeen());
    replyWith(accountReply("u-1", "ada@example.com"));
    perform(second.refresh());
    // No reply is scripted for this instance and no operation is run on it: the account comes from
    // the defaults that the refresh wrote.
    EXPECT_EQ(makeAccess().account(), ada);

    // A kept value that cannot be parsed counts as no account and does not make the construction
    // fail.
    openDefaults()->setValue(PanelAccess::accountKey, "{not json");
    EXPECT_FALSE(makeAccess().account());
}

TEST_F(PanelAccessTest, SignInWhileSignedInCompletesTheRequestWithoutTheDaemon) {
    auto& access = makeAccess();
    replyWith(accountReply("u-1", "ada@example.com"));
    // Signing in through a refresh leaves the request and its action, both made below, untouched
    // by any earlier sign-in.
    perform(access.refresh());
    int runs = 0;
    access.ask([&runs] { ++runs; });
    // The request is raised with a delay, even though an account is there, so the test has to wait
    // for it.
    ASSERT_TRUE(settle([&] { return access.isAskingForAccount(); }));
    const auto sent = accountRequests().size();
    // With an account present the credentials are not sent. The call only closes the request and
    // runs the waiting action.
    perform(access.signIn("other@example.com", "x"));
    EXPECT_EQ(accountRequests().size(), sent);
    EXPECT_FALSE(access.isAskingForAccount());
    EXPECT_EQ(runs, 1);
    // The action was dropped when it ran, so a second call finds nothing to run.
    perform(access.signIn("other@example.com", "x"));
    EXPECT_EQ(runs, 1);
}

TEST_F(PanelAccessTest, SignOutAsksForAnAccountAgainAfterTheDelay) {
    auto& access = makeAccess();
    replyWith(accountReply("u-1", "ada@example.com"));
    perform(access.refresh());
    // A sign-out the daemon reports as failed must change nothing: the account stays, and no
    // delayed request begins its wait.
    script({Mode::reply, failing("Network is down")});
    EXPECT_EQ(failureOf(access.signOut()), "Network is down");
    EXPECT_EQ(access.account(), ada);
    EXPECT_TRUE(accessClock->sleeps().empty());

    replyWith({});
    perform(access.signOut());
    EXPECT_FALSE(access.account());
    EXPECT_FALSE(openDefaults()->contains(PanelAccess::accountKey));
    EXPECT_TRUE(access.hadAccount());
    // The delayed request starts its wait on a later turn of the main executor.
    EXPECT_TRUE(settle([&] { return !accessClock->sleeps().empty(); }));
    EXPECT_EQ(accessClock->sleeps(), std::vector<Duration>{350ms});
    // The clock is not advanced here, so the wait has to end by itself; the daemon's test of the
    // same delay steps through it by hand.
    EXPECT_TRUE(settle([&] { return access.isAskingForAccount(); }));
}

TEST_F(PanelAccessTest, RefreshChangesOnlyWhatDiffers) {
    auto& access = makeAccess();
    replyWith(accountReply("u-1", "ada@example.com"));
    perform(access.refresh());
    int changes = 0;
    // Observed only after the first refresh, so the change from no account to this one is not
    // counted.
    access.observe([&changes] { ++changes; });
    perform(access.refresh());
    EXPECT_EQ(changes, 0);
    // The id stays the same and only the email differs. That is enough to count as a change, and
    // it is announced once.
    replyWith(accountReply("u-1", "ada@new.example.com"));
    perform(access.refresh());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(access.account()->email, "ada@new.example.com");
    // An answer that cannot be read says nothing about the session, so the account is kept. The
    // empty reply further down does say that there is none, and removes it.
    script({Mode::undecodable, {}});
    perform(access.refresh());
    EXPECT_EQ(access.account()->email, "ada@new.example.com");
    replyWith({});
    perform(access.refresh());
    EXPECT_FALSE(access.account());
    // Losing the account through a refresh does not ask for a new one, unlike a sign-out.
    EXPECT_FALSE(access.isAskingForAccount());
}

// The refresh's owner cancels it (the cancellation reaches it through its strand, later) and the state
// goes before the daemon's answer arrives: the answer reaches nothing (the defaults keep no account).
TEST_F(PanelAccessTest, ACancelledRefreshLeavesAStateThatWentAlone) {
    makeAccess();
    script({Mode::silent, {}});
    const TaskHandle refreshing = spawn(MainExecutor::get(), access->refresh(), "account refresh");
    // The request must have reached the daemon before the cancellation. Otherwise there would be
    // no held answer to arrive late, and the test would show nothing.
    ASSERT_TRUE(settle([&] { return accountRequests().size() == 1; }));
    refreshing.cancel();
    // Nothing is pumped between the cancellation and this line, so the state goes while the
    // refresh has not yet seen that it was cancelled.
    access.reset();
    ASSERT_TRUE(answerHeld(accountReply("u-1", "ada@example.com")));
    // Gives the late answer time to be handled; checking at once would pass even if it were still
    // on its way to the defaults.
    idle();
    EXPECT_FALSE(openDefaults()->contains(PanelAccess::accountKey));
}

TEST_F(PanelAccessTest, DismissingDropsTheWaitingActionAndAnUnraisedRequest) {
    int runs = 0;
    // Replaced before makeAccess, so that the new state takes this clock. Its sleeps hold until
    // the advance below, which keeps the request unraised while it is dismissed.
    accessClock = std::make_shared<ManualClock>(ManualClock::Sleeps::waitForAdvance);
    auto& held = makeAccess();
    held.ask([&runs] { ++runs; });
    held.dismissAccountRequest();
    // A wait that had outlived the dismissal would end here and raise the request.
    accessClock->advance(1s);
    idle();
    EXPECT_FALSE(held.isAskingForAccount());
    EXPECT_FALSE(held.hasPendingAction());
    replyWith(accountReply("u-1", "ada@example.com"));
    // A sign-in is what runs a waiting action, so this shows that the action is really gone and
    // not merely delayed.
    perform(held.signIn("ada@example.com", "pw1"));
    EXPECT_EQ(runs, 0);
}

TEST_F(PanelAccessTest, AdmitRunWaitsForTheSignInWhenGivenADeferredStart) {
    auto& access = makeAccess();
    // Without a deferred start there is nothing to run later, so the run is refused quietly: no
    // request comes up and no task name is kept.
    EXPECT_FALSE(access.admitRun("job-1", "Import", nullptr));
    idle();
    EXPECT_FALSE(access.isAskingForAccount());
    EXPECT_FALSE(access.pendingTaskName());

    int starts = 0;
    std::function<void()> start = [&] {
        // The deferred start asks for admission again, as a real caller would. It is counted only
        // if the account is already set when the waiting action runs; an action run too early
        // would be refused and leave `starts` at 0.
        if (access.admitRun("job-2", "Zedizove", nullptr)) ++starts;
    };
    EXPECT_FALSE(access.admitRun("job-2", "Zedizove", start));
    // The name of the run is kept while it waits and is cleared once the sign-in has started it.
    EXPECT_EQ(access.pendingTaskName(), "Zedizove");
    EXPECT_TRUE(settle([&] { return access.isAskingForAccount(); }));
    replyWith(accountReply("u-1", "ada@example.com"));
    perform(access.signIn("ada@example.com", "pw1"));
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(access.pendingTaskName());
    // With an account the run is admitted at once, and the answer true leaves the start to the
    // caller. The function passed in is not called, so `starts` stays at 1.
    EXPECT_TRUE(access.admitRun("job-3", "Import", [&] { ++starts; }));
    EXPECT_EQ(starts, 1);
}

} // namespace
} // namespace kadro
