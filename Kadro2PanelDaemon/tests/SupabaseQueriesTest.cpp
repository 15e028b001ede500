// The account back-end client against a fake of the back end's REST routes on loopback.
#include "Kadro2PanelDaemon/Account/Backend/SupabaseQueries.h"
#include "Kadro2PanelDaemon/AccountTesting/FakeAccountBackend.h"

#include "Morvane/MorvaneFixtures/AwaitResult.h"

#include "KadroShared/Testing/LogCapture.h"
#include "KadroShared/Testing/ScopedEnvironment.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include "NorviAnalyticsKit/AnalyticsTesting/FakeAnalyticsService.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using morvane::testing::awaitResult;
using testing::FakeAccountBackend;
using testing::ScopedEnvironment;
using testing::ScratchFolder;
using Reply = FakeAccountBackend::Reply;
using Kind = BackendAuthError::Kind;

// The fake back end sends the id in capitals while the tests expect lowerUserId, so a client that
// passed the id through unchanged would fail.
constexpr const char* userId = "8F14E45F-CEEA-467F-A0E6-A1B2C3D4E5F6";
constexpr const char* lowerUserId = "8f14e45f-ceea-467f-a0e6-a1b2c3d4e5f6";

// The metadata becomes part of the user the fake returns; the tests put "product" there. Left out,
// it is an empty object, so the session read from this user has no product.
Json ada(Json metadata = Json::object()) {
    return FakeAccountBackend::user(userId, "ada@example.com", std::move(metadata));
}

// Member order matters: backend is built first because url takes its address from it. Members are
// destroyed in reverse, so both environment overrides end before the fake back end goes away.
struct SupabaseQueriesFixture : ::testing::Test {
    FakeAccountBackend backend;
    ScratchFolder folder;
    // Optional so that a test can point the client elsewhere: emplace ends the current override
    // before it sets the next, so two overrides of the same variable never overlap.
    std::optional<ScopedEnvironment> url{std::in_place, "SUPABASE_URL", backend.url().c_str()};
    ScopedEnvironment key{"SUPABASE_ANON_KEY", "anon-key-1234"};

    // Each call makes a new client over the same PanelSession folder, so a session reaches a later
    // client only through storage. The one time-out fills both of the client's limits.
    SupabaseQueries queries(std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
        return SupabaseQueries({folder / "PanelSession", {timeout, timeout}});
    }
    // Reads storage directly instead of asking a client, so the tests check what was really
    // written. With nothing stored it gives nullopt, and a test that calls value() on that fails
    // by exception.
    std::optional<Json> stored() const {
        const auto text = PanelSharedSessionStorage(folder / "PanelSession").retrieve("norvi-panel-session");
        if (!text) return std::nullopt;
        return Json::parse(*text);
    }
    // Plants a session as if an earlier run had left it. Call it before the client operation that
    // is to find it.
    void store(const Json& session) {
        PanelSharedSessionStorage(folder / "PanelSession").store("norvi-panel-session", session.dump());
    }
    // Runs the operation to its end and returns the kind of its BackendAuthError. Any other
    // exception passes through and fails the test that called it.
    template <class T> static Kind failureOf(asio::awaitable<T> operation) {
        try {
            awaitResult(std::move(operation));
        } catch (const BackendAuthError& error) {
            return error.kind();
        }
        // This failure does not stop the test, so a value must still be returned. Even where the
        // caller expects Kind::unknown, the test stays failed.
        ADD_FAILURE() << "the operation succeeded";
        return Kind::unknown;
    }
};

// One client makes all the calls, so their order counts: each sign-in replaces the session before
// it, and the later calls carry the last access token.
TEST_F(SupabaseQueriesFixture, EveryOperationUsesItsRouteHeadersAndBody) {
    // The sign-up reply is a user without tokens, so the button request that follows still has
    // only the anon key to send.
    backend.on("POST /auth/v1/signup", {200, ada()});
    backend.on("POST /auth/v1/verify", {200, FakeAccountBackend::session(ada(), "access-1", "refresh-1")});
    backend.on("POST /auth/v1/resend", {200, Json::object()});
    backend.on("POST /auth/v1/token?grant_type=password",
               {200, FakeAccountBackend::session(ada(), "access-2", "refresh-2")});
    backend.on("POST /auth/v1/token?grant_type=refresh_token",
               {200, FakeAccountBackend::session(ada(), "access-3", "refresh-3")});
    backend.on("PUT /auth/v1/user", {200, ada({{"product", "kadro"}})});
    backend.on("GET /auth/v1/user", {200, ada()});
    backend.on("POST /auth/v1/logout?scope=global", {204, nullptr});
    backend.on("GET /rest/v1/utils?limit=1&select=*", {200, Json::array()});

    auto q = queries();
    awaitResult(q.signUp("", "Lovelace", "ada@example.com", "pw"));
    // Called here without a session and again after signing in, to show the same route first with
    // the anon key and then with access-3. The empty table it gets does not matter here.
    awaitResult(q.googleLoginButton());
    EXPECT_TRUE(awaitResult(q.verifySignUpCode("ada@example.com", "123456")));
    awaitResult(q.resendSignUpCode("ada@example.com"));
    // The password is a single space, which must reach the server as typed; the body check below
    // fails if it is trimmed.
    const auto signedIn = awaitResult(q.signIn("ada@example.com", " "));
    EXPECT_EQ(signedIn,
              (BackendUserSession{lowerUserId, "ada@example.com", std::nullopt, "access-2", "refresh-2"}));
    EXPECT_EQ(stored().value()["refresh_token"], "refresh-2");
    EXPECT_EQ(awaitResult(q.signInWithRefreshToken("from-browser")).accessToken, "access-3");
    awaitResult(q.setProductMetadata("kadro"));
    // The session is not expired, so this makes one GET of the user and no refresh; an extra
    // refresh would show up in the route list.
    EXPECT_EQ(awaitResult(q.verifiedSession()).value().accessToken, "access-3");
    awaitResult(q.googleLoginButton());
    awaitResult(q.signOut());
    EXPECT_EQ(stored(), std::nullopt);

    // In the order of the calls above, since bearers and the body checks below use the same
    // positions.
    const std::vector<std::string> routes = {"POST /auth/v1/signup",
                                             "GET /rest/v1/utils?limit=1&select=*",
                                             "POST /auth/v1/verify",
                                             "POST /auth/v1/resend",
                                             "POST /auth/v1/token?grant_type=password",
                                             "POST /auth/v1/token?grant_type=refresh_token",
                                             "PUT /auth/v1/user",
                                             "GET /auth/v1/user",
                                             "GET /rest/v1/utils?limit=1&select=*",
                                             "POST /auth/v1/logout?scope=global"};
    EXPECT_EQ(backend.routes(), routes);
    const auto requests = backend.requests();
    // Verify, resend and both token routes carry the anon key even once a session is held, as
    // resend does after access-1 arrived. From setting the metadata on, access-3 is sent. The
    // apikey header stays the anon key throughout.
    const std::vector<std::string> bearers = {
        "anon-key-1234", "anon-key-1234", "anon-key-1234", "anon-key-1234", "anon-key-1234",
        "anon-key-1234", "access-3",      "access-3",      "access-3",      "access-3"};
    for (std::size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].apikey, "anon-key-1234") << routes[i];
        EXPECT_EQ(requests[i].authorization, "Bearer " + bearers[i]) << routes[i];
    }
    // An empty first name is sent as an empty string, not left out.
    EXPECT_EQ(requests[0].body, (Json{{"email", "ada@example.com"},
                                      {"password", "pw"},
                                      {"data", {{"first_name", ""}, {"last_name", "Lovelace"}}}}));
    EXPECT_EQ(requests[0].contentType, "application/json");
    EXPECT_EQ(requests[2].body,
              (Json{{"type", "signup"}, {"email", "ada@example.com"}, {"token", "123456"}}));
    EXPECT_EQ(requests[3].body, (Json{{"type", "signup"}, {"email", "ada@example.com"}}));
    EXPECT_EQ(requests[4].body, (Json{{"email", "ada@example.com"}, {"password", " "}}));
    EXPECT_EQ(requests[5].body, (Json{{"refresh_token", "from-browser"}}));
    EXPECT_EQ(requests[6].body, (Json{{"data", {{"product", "kadro"}}}}));
}

TEST_F(SupabaseQueriesFixture, FailuresMapToTheirKinds) {
    struct Case {
        const char* what;
        Reply reply;
        Kind kind;
        std::string message;
    };
    // The reason is taken from msg, message or error_description. A bare "error" is not one:
    // "boom" with status 500 gives unknown and an empty message. A 200 reply that holds no session
    // is unknown too, while a dropped or late reply is a network failure.
    const std::vector<Case> cases = {
        {"msg",
         {400, {{"code", 400}, {"msg", "Invalid login credentials"}}},
         Kind::rejected,
         "Invalid login credentials"},
        {"message", {422, {{"message", "Token has expired"}}}, Kind::rejected, "Token has expired"},
        {"error_description",
         {400, {{"error", "invalid_grant"}, {"error_description", "Bad"}}},
         Kind::rejected,
         "Bad"},
        {"no reason", {500, {{"error", "boom"}}}, Kind::unknown, ""},
        {"not a session", {200, "plain text"}, Kind::unknown, ""},
        {"dropped connection", {200, Json::object(), {}, true}, Kind::network, ""},
        {"slower than the time-out",
         {200, Json::object(), std::chrono::milliseconds(1500)},
         Kind::network,
         ""},
    };
    for (const auto& c : cases) {
        backend.on("POST /auth/v1/token?grant_type=password", c.reply);
        // Only the delayed reply gets the short limit: 1500 ms against 300 ms must time out. The
        // others get 5000 ms, so a slow machine does not turn their kinds into network.
        const bool slow = c.reply.delay.count() > 0;
        auto q = queries(slow ? std::chrono::milliseconds(300) : std::chrono::milliseconds(5000));
        try {
            awaitResult(q.signIn("ada@example.com", "pw"));
            ADD_FAILURE() << c.what << ": succeeded";
        } catch (const BackendAuthError& error) {
            EXPECT_EQ(error.kind(), c.kind) << c.what;
            EXPECT_EQ(error.message(), c.message) << c.what;
        }
    }
    // Nothing listens on this port, so the connection itself fails, unlike the dropped connection
    // above, where the fake took the request.
    url.emplace(
        "SUPABASE_URL",
        ("http://127.0.0.1:" + std::to_string(norvi::analytics::testing::unusedLoopbackPort())).c_str());
    EXPECT_EQ(failureOf(queries().signIn("ada@example.com", "pw")), Kind::network);
    // Every sign-in above failed, and none may leave a session behind.
    EXPECT_EQ(stored(), std::nullopt);
}

// The client refuses other schemes, plain http to a remote host and text that is no address.
// Signing in reports this as a network failure, while the button lookup just gives no button.
TEST_F(SupabaseQueriesFixture, AddressesThatAreNotSecureAreNeverContacted) {
    for (const char* address :
         {"file:///etc/passwd", "ftp://127.0.0.1/", "http://example.com", "not a url"}) {
        url.emplace("SUPABASE_URL", address);
        auto q = queries();
        EXPECT_EQ(failureOf(q.signIn("ada@example.com", "pw")), Kind::network) << address;
        EXPECT_EQ(awaitResult(q.googleLoginButton()), std::nullopt) << address;
    }
    EXPECT_TRUE(backend.requests().empty());
}

TEST_F(SupabaseQueriesFixture, SessionsAreDescribedFromTheirUser) {
    // Only a text product counts; a number or an object reads as no product and does not fail the
    // sign-in. A user without an e-mail gives an empty string.
    const struct {
        const char* what;
        Json user;
        std::string email;
        std::optional<std::string> product;
    } cases[] = {
        {"text product", ada({{"product", "brelo"}}), "ada@example.com", "brelo"},
        {"number product", ada({{"product", 3}}), "ada@example.com", std::nullopt},
        {"object product", ada({{"product", {{"a", 1}}}}), "ada@example.com", std::nullopt},
        {"no e-mail", FakeAccountBackend::user(userId, std::nullopt), "", std::nullopt},
    };
    for (const auto& c : cases) {
        backend.on("POST /auth/v1/verify", {200, FakeAccountBackend::session(c.user, "a", "r")});
        const auto session = awaitResult(queries().verifySignUpCode("ada@example.com", "1"));
        ASSERT_TRUE(session) << c.what;
        EXPECT_EQ(session->userId, lowerUserId) << c.what;
        EXPECT_EQ(session->email, c.email) << c.what;
        EXPECT_EQ(session->product, c.product) << c.what;
    }
    // A user alone, without tokens, is a valid reply that yields no session, not an error.
    backend.on("POST /auth/v1/verify", {200, ada()});
    EXPECT_EQ(awaitResult(queries().verifySignUpCode("ada@example.com", "1")), std::nullopt)
        << "a user without a session";
}

TEST_F(SupabaseQueriesFixture, ExpiredSessionIsRefreshedBeforeTheUserIsRead) {
    Json old = FakeAccountBackend::session(ada(), "old-access", "old-refresh");
    // Far in the past as Unix seconds, so the client must refresh before it uses old-access.
    old["expires_at"] = 1000;
    store(old);
    backend.on("POST /auth/v1/token?grant_type=refresh_token",
               {200, FakeAccountBackend::session(ada(), "new-access", "new-refresh")});
    backend.on("GET /auth/v1/user", {200, ada({{"product", "kadro"}})});
    const auto session = awaitResult(queries().verifiedSession());
    ASSERT_TRUE(session);
    // The refresh reply's user has no product and the fetched one has "kadro", so this tells which
    // of the two was used.
    EXPECT_EQ(session->product, "kadro") << "the fetched user counts";
    EXPECT_EQ(backend.routes(), (std::vector<std::string>{"POST /auth/v1/token?grant_type=refresh_token",
                                                          "GET /auth/v1/user"}));
    EXPECT_EQ(backend.requests()[0].body, (Json{{"refresh_token", "old-refresh"}}));
    EXPECT_EQ(backend.requests()[1].authorization, "Bearer new-access");
    EXPECT_GT(stored().value()["expires_at"].get<std::int64_t>(), 1000);

    // A refresh the back end refuses forgets the session: nothing verified, one info line.
    old["refresh_token"] = "revoked";
    // The planted session still expires at 1000, so the next client tries to refresh again, this
    // time with the revoked token.
    store(old);
    backend.on("POST /auth/v1/token?grant_type=refresh_token",
               {400, {{"error_description", "Invalid Refresh Token"}}});
    // Started after the successful run, so the exact match below covers the refused refresh alone.
    testing::LogCapture log;
    EXPECT_EQ(awaitResult(queries().verifiedSession()), std::nullopt);
    EXPECT_EQ(stored(), std::nullopt);
    EXPECT_EQ(log.messages("[Auth]", "network"),
              std::vector<std::string>{"[Auth] No verified session: rejected"});
}

TEST_F(SupabaseQueriesFixture, SignOutForgetsTheSessionWhateverTheServerSays) {
    // The last field drops the connection, so the client gets no answer to its sign-out.
    backend.on("POST /auth/v1/logout?scope=global", {200, {}, {}, true});
    store(FakeAccountBackend::session(ada(), "access", "refresh"));
    // The failure is reported, yet the stored session is gone: a lost connection must not leave
    // the user signed in here.
    EXPECT_EQ(failureOf(queries().signOut()), Kind::network);
    EXPECT_EQ(stored(), std::nullopt);
    EXPECT_NO_THROW(awaitResult(queries().signOut())) << "nothing stored: nothing to tell the server";
    // Only the first sign-out reached the server; the second found nothing stored and sent
    // nothing.
    EXPECT_EQ(backend.requests().size(), 1u);
}

TEST_F(SupabaseQueriesFixture, LoginButtonComesFromTheFirstUtilsRow) {
    // Wraps a button in the shape of the utils table: one row with the button under
    // dynamic_components.
    auto rows = [](Json button) {
        return Json::array({{{"id", 1}, {"dynamic_components", {{"login_button", button}}}}});
    };
    // Both {appname} marks become "kadro". A colour keeps its low 32 bits: 4294967551 is 2^32 +
    // 255 and gives 255, and -1 gives 4294967295. A missing or null is_active means false. An http
    // icon is dropped and the button kept, but an http url away from loopback drops the whole
    // button.
    const struct {
        const char* what;
        Json rows;
        std::optional<WebLoginButton> button;
    } cases[] = {
        {"app name twice",
         rows({{"url", "https://x.example/{appname}/in?app={appname}"},
               {"is_active", true},
               {"icon_url", "https://x.example/i.png"},
               {"button_color", 4294967551LL}}),
         WebLoginButton{"https://x.example/kadro/in?app=kadro", true, "https://x.example/i.png", 255u}},
        {"plain url, no is_active",
         rows(
             {{"url", "https://x.example/in"}, {"button_color", -1}, {"icon_url", "http://x.example/i.png"}}),
         WebLoginButton{"https://x.example/in", false, std::nullopt, 4294967295u}},
        {"nulls", rows({{"url", "https://x.example/in"}, {"is_active", nullptr}, {"button_color", nullptr}}),
         WebLoginButton{"https://x.example/in", false, std::nullopt, std::nullopt}},
        {"http on loopback", rows({{"url", "http://127.0.0.1:9/in"}}),
         WebLoginButton{"http://127.0.0.1:9/in", false, std::nullopt, std::nullopt}},
        {"http elsewhere", rows({{"url", "http://x.example/in"}, {"is_active", true}}), std::nullopt},
        {"empty table", Json::array(), std::nullopt},
        {"no components", Json::array({{{"id", 1}}}), std::nullopt},
        {"no url", rows({{"is_active", true}}), std::nullopt},
    };
    testing::LogCapture log;
    for (const auto& c : cases) {
        backend.on("GET /rest/v1/utils?limit=1&select=*", {200, c.rows});
        EXPECT_EQ(awaitResult(queries().googleLoginButton()), c.button) << c.what;
    }
    // A missing or unusable button is an ordinary result and leaves no log line.
    EXPECT_TRUE(log.messages("[Auth]", "network").empty());

    // A colour that is text, unlike a null one, makes the whole button unreadable. Like the 401
    // reply, it gives no button and one log line, and nothing is thrown to the caller.
    for (const Reply& reply : {Reply{200, rows({{"url", "https://x.example"}, {"button_color", "red"}})},
                               Reply{401, {{"message", "no"}}}}) {
        backend.on("GET /rest/v1/utils?limit=1&select=*", reply);
        EXPECT_EQ(awaitResult(queries().googleLoginButton()), std::nullopt);
    }
    EXPECT_EQ(log.messages("[Auth]", "network"),
              (std::vector<std::string>{"[Auth] Google button unreadable: unknown",
                                        "[Auth] Google button unreadable: unknown"}));
}

} // namespace
} // namespace kadro
