// The sign-in manager over the real back-end client and a fake of the back end.
#include "Kadro2PanelDaemon/Account/AuthManagers.h"
#include "Kadro2PanelDaemon/Account/Backend/SupabaseQueries.h"
#include "Kadro2PanelDaemon/AccountTesting/FakeAccountBackend.h"
#include "KadroShared/Testing/RunToEnd.h"

#include "KadroShared/Testing/LogCapture.h"
#include "KadroShared/Testing/ScopedEnvironment.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using testing::FakeAccountBackend;
using testing::runToEnd;
using Flow = AuthError::Flow;

constexpr const char* adaId = "0b6f3c8e-1a2b-4c3d-8e9f-001122334455";

// With the default metadata the session carries no product tag at all, which is a different case
// from an unknown tag.
Json adaSession(Json metadata = Json::object(), const std::string& access = "access") {
    return FakeAccountBackend::session(
        FakeAccountBackend::user(adaId, "ada@example.com", std::move(metadata)), access, "refresh");
}

// Member order matters: the backend must exist before its URL goes into the environment, and both
// variables are set before the queries and the manager are built. Destruction runs the other way
// round.
struct AuthManagersFixture : ::testing::Test {
    asio::io_context io; // outlives the manager's task handle
    // Optional so that a test can destroy the server midway with reset() and go on with the back
    // end down.
    std::optional<FakeAccountBackend> backend{std::in_place};
    testing::ScratchFolder folder;
    testing::ScopedEnvironment url{"SUPABASE_URL", backend->url().c_str()};
    testing::ScopedEnvironment key{"SUPABASE_ANON_KEY", "anon-key-1234"};
    std::shared_ptr<SupabaseQueries> queries = std::make_shared<SupabaseQueries>(SupabaseQueries::Options{
        folder / "PanelSession", {std::chrono::seconds(2), std::chrono::seconds(2)}});
    AuthManagers auth{queries};

    template <class T> T run(asio::awaitable<T> body) { return runToEnd(io, std::move(body)); }
    // Runs a call that is expected to fail and returns its AuthError for comparison. Another
    // exception type is not caught and fails the test by itself. On success the failure is
    // recorded, and the value returned afterwards only satisfies the return type.
    template <class T> AuthError failureOf(asio::awaitable<T> body) {
        try {
            run(std::move(body));
        } catch (const AuthError& error) {
            return error;
        }
        ADD_FAILURE() << "succeeded";
        return AuthError::failed(Flow::signUp);
    }
    // The tag is written by a task that signIn does not wait for, so a test has to call this
    // before it counts PUT requests or reads their log line.
    void settleProductWrite() {
        testing::runUntil(io, [&] { return auth.productMetadataWrite().isFinished(); });
    }
    // The tags sent so far, in request order. The fake keeps its requests for the whole test, so
    // the counts add up over several sign-ins.
    std::vector<std::string> productWrites() const {
        std::vector<std::string> tags;
        for (const auto& request : backend->requests())
            if (request.method == "PUT") tags.push_back(request.body["data"]["product"]);
        return tags;
    }
};

TEST(AuthManagersProductTag, TagToWriteFollowsTheTagTheSessionCarries) {
    // An empty `write` means that nothing is to be written. "kadro" and "all" already cover this
    // product, "brelo" is widened to "all", and anything else becomes "kadro". The match is
    // case-sensitive, so "Kadro" is rewritten as "kadro".
    const struct {
        std::optional<std::string> current;
        std::optional<std::string> write;
    } cases[] = {{"kadro", std::nullopt}, {"all", std::nullopt}, {"brelo", "all"},
                 {std::nullopt, "kadro"}, {"Kadro", "kadro"},    {"other", "kadro"}};
    for (const auto& c : cases)
        EXPECT_EQ(AuthManagers::productMetadata(c.current), c.write) << c.current.value_or("(none)");
}

TEST_F(AuthManagersFixture, SignInLoadsTheProfileTellsObserversAndWritesTheTagOnce) {
    // The session carries "brelo", so the tag expected in the PUT below is "all".
    backend->on("POST /auth/v1/token?grant_type=password", {200, adaSession({{"product", "brelo"}})});
    backend->on("PUT /auth/v1/user", {200, FakeAccountBackend::user(adaId, "ada@example.com")});
    int changes = 0;
    auth.observe([&] { ++changes; });
    testing::LogCapture log;
    run(auth.signIn("ada@example.com", "pw"));
    EXPECT_EQ(auth.profile(), (UserProfile{adaId, "ada@example.com"}));
    EXPECT_EQ(changes, 1);
    settleProductWrite();
    EXPECT_EQ(productWrites(), std::vector<std::string>{"all"});
    // The last request is the tag write, and it must be authorised with the access token of the
    // session just received.
    EXPECT_EQ(backend->requests().back().authorization, "Bearer access");
    EXPECT_EQ(log.messages("[Auth]", "network"),
              std::vector<std::string>{"[Auth] Product metadata set to all"});

    // Already tagged: nothing more is written.
    backend->on("POST /auth/v1/token?grant_type=password", {200, adaSession({{"product", "kadro"}})});
    run(auth.signIn("ada@example.com", "pw"));
    settleProductWrite();
    // Still the one PUT from the first sign-in; a second write would make this 2.
    EXPECT_EQ(productWrites().size(), 1u);
}

TEST_F(AuthManagersFixture, RefusalsKeepTheirWordsOtherFailuresNameTheFlow) {
    testing::LogCapture log;
    // A refusal with a message reaches the caller word for word and, as the empty log shows, is
    // not logged.
    backend->on("POST /auth/v1/token?grant_type=password", {400, {{"msg", "Invalid login credentials"}}});
    EXPECT_EQ(failureOf(auth.signIn("ada@example.com", "bad")),
              AuthError::rejected("Invalid login credentials"));
    EXPECT_TRUE(log.messages("[Auth]", "network").empty());

    // Despite the status 200, the last field makes this call end as a network failure, as the log
    // line below shows. The caller then gets the generic error of the flow.
    backend->on("POST /auth/v1/token?grant_type=password", {200, {}, {}, true});
    EXPECT_EQ(failureOf(auth.signIn("ada@example.com", "pw")), AuthError::failed(Flow::signIn));
    EXPECT_EQ(log.messages("[Auth]", "network"), std::vector<std::string>{"[Auth] signIn failed: network"});

    // The reply is a bare user without tokens. The request succeeded, yet there is no session to
    // sign in with, so verification fails.
    backend->on("POST /auth/v1/verify", {200, FakeAccountBackend::user(adaId, "ada@example.com")});
    EXPECT_EQ(failureOf(auth.verifySignUpCode("ada@example.com", "1")),
              AuthError::failed(Flow::verification));
    // The one line is still the signIn failure from above, as the capture spans the whole test.
    EXPECT_EQ(log.messages("[Auth]", "network").size(), 1u) << "a code check without a session logs nothing";

    // Unlike a password refusal, a refused refresh token does not pass on the server's words: the
    // caller sees the generic Google failure and the log says just "rejected".
    backend->on("POST /auth/v1/token?grant_type=refresh_token",
                {400, {{"error_description", "Invalid Refresh Token"}}});
    EXPECT_EQ(failureOf(auth.signInWithRefreshToken("stale")), AuthError::failed(Flow::googleSignIn));
    EXPECT_EQ(log.messages("[Auth] Google", "network"),
              std::vector<std::string>{"[Auth] Google sign-in failed: rejected"});
    EXPECT_EQ(auth.profile(), std::nullopt);

    // A failed resend is logged but not thrown, so the caller cannot tell it from a successful
    // one.
    backend->on("POST /auth/v1/resend", {429, {{"msg", "Too many requests"}}});
    EXPECT_NO_THROW(run(auth.resendSignUpCode("ada@example.com")));
    EXPECT_EQ(log.messages("[Auth] Resend", "network"),
              std::vector<std::string>{"[Auth] Resend code failed: rejected"});
}

TEST_F(AuthManagersFixture, RestoreSessionNeedsAStoredSessionTheBackEndAccepts) {
    // Nothing has been stored yet, so restoring reports false rather than throwing.
    EXPECT_FALSE(run(auth.restoreSession()));
    backend->on("POST /auth/v1/token?grant_type=password", {200, adaSession({{"product", "all"}})});
    run(auth.signIn("ada@example.com", "pw"));

    // The back end now answers with another address; the restored profile must take it over
    // instead of keeping the one from sign-in.
    backend->on("GET /auth/v1/user", {200, FakeAccountBackend::user(adaId, "new@example.com")});
    EXPECT_TRUE(run(auth.restoreSession()));
    EXPECT_EQ(auth.profile(), (UserProfile{adaId, "new@example.com"}));

    // A refused token makes the restore return false and also clears the profile that the previous
    // restore had set.
    backend->on("GET /auth/v1/user", {401, {{"msg", "invalid JWT"}}});
    EXPECT_FALSE(run(auth.restoreSession()));
    EXPECT_EQ(auth.profile(), std::nullopt);
}

TEST_F(AuthManagersFixture, SignOutWithTheBackEndDownStillForgetsEverything) {
    // The session is already tagged "kadro", so no tag write is started that could meet the
    // missing server and add its own log line.
    backend->on("POST /auth/v1/token?grant_type=password", {200, adaSession({{"product", "kadro"}})});
    run(auth.signIn("ada@example.com", "pw"));
    ASSERT_TRUE(auth.profile());
    backend.reset();
    testing::LogCapture log;
    run(auth.signOut());
    EXPECT_EQ(auth.profile(), std::nullopt);
    // A new storage object over the same folder shows what sign-out left there, independently of
    // the manager's own state.
    EXPECT_EQ(PanelSharedSessionStorage(folder / "PanelSession").retrieve("norvi-panel-session"),
              std::nullopt);
    EXPECT_EQ(log.messages("[Auth]", "network"),
              std::vector<std::string>{"[Auth] Sign out reached the server with an error: network"});
    EXPECT_FALSE(run(auth.restoreSession())) << "the next restore does not sign the user back in";
}

TEST_F(AuthManagersFixture, OnlyAnActiveButtonIsOffered) {
    // The button has a usable URL, so the inactive flag is the one reason for it to be withheld.
    const Json button = {{"url", "https://sign.example/{appname}"}, {"is_active", false}};
    backend->on("GET /rest/v1/utils?limit=1&select=*",
                {200, Json::array({{{"dynamic_components", {{"login_button", button}}}}})});
    EXPECT_EQ(run(auth.googleLoginButton()), std::nullopt);
}

} // namespace
} // namespace kadro
