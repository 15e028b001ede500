// The account state over the real daemon (installed from a laid-out bundle and started by the client)
// and a fake account back end on loopback: sign-up with its code, browser sign-in with the test as the
// browser, sign-out with the account request after it, and a refusal's text.
#include "Kadro2PanelUI/DaemonClient/KadroPanelClient.h"
#include "Kadro2PanelUI/PanelAccess/DaemonAccountBackend.h"
#include "Kadro2PanelUI/PanelAccess/PanelAccess.h"
#include "Kadro2PanelUI/Platform/PanelDefaults.h"
#include "Kadro2PanelUI/tests/DaemonClientTestSupport.h"
#include "Kadro2PanelUI/tests/DesktopReceiver.h"
#include "Kadro2PanelUI/tests/LaidOutDaemon.h"

#include "Kadro2PanelDaemon/AccountTesting/FakeAccountBackend.h"

#include "KadroShared/Core/Async/ManualClock.h"
#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Testing/WaitUntil.h"

#include <QSettings>
#include <QUrlQuery>

#include <httplib.h>

#include <gtest/gtest.h>

namespace kadro {
namespace {

using namespace kadro::testing;
using namespace std::chrono_literals;

// The back end's user ids are UUIDs; the daemon gives them in lower case.
const PanelAccount daemonAda{"6ba7b810-9dad-11d1-80b4-00c04fd430c8", "ada@example.com"};

// The session the scripted routes answer with. Its user is daemonAda, so a sign-in that takes this
// reply must leave an account equal to daemonAda. Its own tokens differ from the one the browser
// test sends, which lets that test tell the two apart.
Json daemonSession() {
    return FakeAccountBackend::session(FakeAccountBackend::user(daemonAda.userId, daemonAda.email, {{"product", "kadro"}}),
                                       "access", "refresh");
}

class PanelAccessDaemonTest : public LaidOutDaemonTest {
protected:
    void SetUp() override {
        client = KadroPanelClient::make(laidOutConfiguration());
        // The first request installs and starts the daemon. On a loaded machine its first answer can
        // miss the handshake's limit, which is not what these cases are about: they start once it
        // answers.
        const auto end = std::chrono::steady_clock::now() + 60s;
        // Failed attempts are swallowed because the next pass tries again; only the deadline ends
        // the retries. The assertion after the loop then reports the failure together with the
        // daemon's log.
        while (!client->trusted() && std::chrono::steady_clock::now() < end) {
            try {
                runOnMain(client->refreshTrust(false));
            } catch (const std::exception&) {
            }
        }
        // When this fails, the test body is skipped but TearDown still runs, with `access` still
        // null; resetting a null pointer does nothing.
        ASSERT_TRUE(client->trusted()) << daemonLog();
        // The back end gets the client through the fixture each time it asks, not as a copy taken
        // here. The defaults go into the test's own folder, so no account is carried over from the
        // user's settings.
        access = std::make_unique<PanelAccess>(std::make_shared<DaemonAccountBackend>([this] { return client; }),
                                               std::make_shared<QSettings>(
                                                   QString::fromStdString((folder / "defaults.json").string()),
                                                   PanelDefaults::jsonFormat()),
                                               accessClock);
    }
    void TearDown() override {
        // The state goes first because its back end reaches the client through this fixture.
        // Closing the client first would leave a live state over a closed connection.
        access.reset();
        runOnMain(client->close());
    }

    // The failure text of `work`, "" when it succeeds.
    static std::string failureOf(asio::awaitable<void> work) {
        // Only std::exception is turned into text; anything else leaves this function. An
        // exception with an empty text would read as success.
        try {
            runOnMain(std::move(work));
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
    // The routes the back end was asked, without the daemon's own reads of the current session.
    std::vector<std::string> accountRoutes() const {
        std::vector<std::string> out;
        // Routes are matched by their beginning, so "GET /rest/v1/utils?limit=1&select=*" is left
        // out whatever its query. The tests compare the remaining routes as an exact, ordered
        // list.
        for (const auto& route : backend.routes())
            if (!route.starts_with("GET /auth/v1/user") && !route.starts_with("GET /rest/v1/utils")) out.push_back(route);
        return out;
    }

    FakeAccountBackend backend;
    // Declared after `backend` because its value is the address of that back end, and members are
    // built in the order of declaration. Both variables are in place before SetUp, where the first
    // request starts the daemon.
    ScopedEnvironment url{"SUPABASE_URL", backend.url().c_str()};
    ScopedEnvironment key{"SUPABASE_ANON_KEY", "anon-key-1234"};
    // Sleeps on this clock end only when a test advances it, so the delay before an account
    // request passes under the test's control.
    std::shared_ptr<ManualClock> accessClock = std::make_shared<ManualClock>(ManualClock::Sleeps::waitForAdvance);
    std::shared_ptr<KadroPanelClient> client;
    std::unique_ptr<PanelAccess> access;
};

TEST_F(PanelAccessDaemonTest, SignUpThenTheCodeSignsInAndRunsThePendingActionOnce) {
    // The reply is a user without a session, which is why signUp answers true: the account exists
    // only once the code is verified.
    backend.on("POST /auth/v1/signup", {200, FakeAccountBackend::user(daemonAda.userId, daemonAda.email)});
    backend.on("POST /auth/v1/verify", {200, daemonSession()});
    int runs = 0;
    // The action is left waiting before the sign-up. It must survive the step that yields no
    // account and run after the code is accepted.
    access->ask([&runs] { ++runs; });
    EXPECT_TRUE(runOnMain(access->signUp("Ada", "Lovelace", daemonAda.email, "secret1", false))) << daemonLog();
    EXPECT_FALSE(access->account());
    EXPECT_EQ(runs, 0);
    ASSERT_EQ(failureOf(access->verifySignUpCode(daemonAda.email, "123456")), "") << daemonLog();
    EXPECT_EQ(access->account(), daemonAda);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(access->isAskingForAccount());
    EXPECT_EQ(accountRoutes(), (std::vector<std::string>{"POST /auth/v1/signup", "POST /auth/v1/verify"}));
    const auto requests = backend.requests();
    const auto signUp = std::find_if(requests.begin(), requests.end(),
                                     [](const auto& r) { return r.target == "/auth/v1/signup"; });
    // Guards the dereferences below: without a sign-up request the iterator would be the end of
    // the list.
    ASSERT_NE(signUp, requests.end());
    EXPECT_EQ(signUp->body["email"], daemonAda.email);
    EXPECT_EQ(signUp->body["data"], (Json{{"first_name", "Ada"}, {"last_name", "Lovelace"}}));
    EXPECT_EQ(signUp->apikey, "anon-key-1234");
    runOnMain(access->signIn("other@example.com", "x")); // signed in already: nothing more runs
    EXPECT_EQ(runs, 1);
}

TEST_F(PanelAccessDaemonTest, BrowserSignInReturnsThroughTheDaemonsListener) {
    // The page's address is a template: "{appname}" is replaced, so the opened path is expected to
    // be "/kadro/google".
    const Json button = {{"url", "https://sign.example/{appname}/google"}, {"is_active", true}};
    backend.on("GET /rest/v1/utils?limit=1&select=*",
               {200, Json::array({{{"dynamic_components", {{"login_button", button}}}}})});
    backend.on("POST /auth/v1/token?grant_type=refresh_token", {200, daemonSession()});
    DesktopReceiver browser({"https"});
    // Shared with the completion handler, so a sign-in that ends after a failed assertion has left
    // the test still writes into live memory.
    auto run = std::make_shared<MainRun<void>>();
    // Spawned and not awaited, because the sign-in stays pending until the browser comes back, and
    // the test itself has to play that browser in the meantime.
    asio::co_spawn(MainExecutor::get(), runInto(access->signInWithGoogle(), run), [run](std::exception_ptr error) {
        run->error = error;
        run->done = true;
    });
    const auto until = [](const std::function<bool()>& done) {
        return kadro::testing::pumpUntil<QCoreApplication>(done, 60s);
    };
    // Also stops when the sign-in ends early, so a failure before the page opens is reported at
    // once and not after 60 seconds.
    ASSERT_TRUE(until([&] { return !browser.opened.isEmpty() || run->done; })) << daemonLog();
    ASSERT_EQ(browser.opened.size(), 1) << (run->error ? describeFailure(run->error) : "") << daemonLog();
    const QUrl page = browser.opened.front();
    EXPECT_EQ(page.host(), "sign.example");
    EXPECT_EQ(page.path(), "/kadro/google");
    const QUrlQuery query(page);
    // toInt gives 0 for a missing or unreadable value, which the check for a port above 0 turns
    // into a failure.
    const int port = query.queryItemValue("loopback").toInt();
    const auto state = query.queryItemValue("loopback_state").toStdString();
    ASSERT_GT(port, 0);

    httplib::Client listener("127.0.0.1", port);
    // This is the redirect a browser would follow after the sign-in page. It hands back the state
    // taken from the page's address along with the token.
    const auto answered = listener.Get("/signin?token=browser-refresh&state=" + state);
    // The result holds no response when the connection failed, so it is checked before the status
    // is read.
    ASSERT_TRUE(answered);
    EXPECT_EQ(answered->status, 200);
    ASSERT_TRUE(until([&] { return run->done; }));
    ASSERT_FALSE(run->error) << describeFailure(run->error) << daemonLog();
    EXPECT_EQ(access->account(), daemonAda);
    // The token exchanged last is the one from the redirect, not the "refresh" of the scripted
    // session.
    EXPECT_EQ(backend.requests().back().body, (Json{{"refresh_token", "browser-refresh"}}));
}

TEST_F(PanelAccessDaemonTest, SignOutAsksForAnAccountAgain350MillisecondsLater) {
    backend.on("POST /auth/v1/token?grant_type=password", {200, daemonSession()});
    backend.on("POST /auth/v1/logout?scope=global", {204, Json()});
    ASSERT_EQ(failureOf(access->signIn(daemonAda.email, "secret1")), "") << daemonLog();
    ASSERT_EQ(access->account(), daemonAda);
    runOnMain(access->signOut());
    EXPECT_FALSE(access->account());
    EXPECT_TRUE(access->hadAccount());
    EXPECT_EQ(accountRoutes(), (std::vector<std::string>{"POST /auth/v1/token?grant_type=password",
                                                         "POST /auth/v1/logout?scope=global"}));
    const auto settle = [](const std::function<bool()>& done, Duration bound = 10s) {
        return kadro::testing::pumpUntil<QCoreApplication>(
            done, std::chrono::duration_cast<std::chrono::milliseconds>(bound));
    };
    // Waits until the delayed request is really sleeping; advancing the clock before that would
    // not count towards its 350 ms.
    ASSERT_TRUE(settle([&] { return !accessClock->sleeps().empty(); }));
    EXPECT_EQ(accessClock->sleeps(), std::vector<Duration>{350ms});
    accessClock->advance(349ms);
    // A check that nothing happens always uses up its whole bound, so it gets 300 ms of real time
    // and not the default 10 s.
    EXPECT_FALSE(settle([&] { return access->isAskingForAccount(); }, 300ms));
    // 349 ms and 1 ms make exactly the 350 ms of the delay, so the request must come up now.
    accessClock->advance(1ms);
    EXPECT_TRUE(settle([&] { return access->isAskingForAccount(); }));
}

TEST_F(PanelAccessDaemonTest, ARefusalOfTheBackEndIsShownAsItSays) {
    backend.on("POST /auth/v1/token?grant_type=password", {400, {{"msg", "Invalid login credentials"}}});
    // The "msg" of the back end's reply has to come through the daemon and the client unchanged,
    // as the text of the exception.
    EXPECT_EQ(failureOf(access->signIn(daemonAda.email, "wrong")), "Invalid login credentials") << daemonLog();
    EXPECT_FALSE(access->account());
    backend.on("POST /auth/v1/verify", {403, {{"msg", "Token has expired or is invalid"}}});
    EXPECT_EQ(failureOf(access->verifySignUpCode(daemonAda.email, "000000")), "Token has expired or is invalid");
    EXPECT_FALSE(access->account());
}

} // namespace
} // namespace kadro
