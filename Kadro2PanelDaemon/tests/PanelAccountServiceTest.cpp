// The account service end to end: the real manager and back-end client against the fake back end,
// the real listener on loopback, analytics into a recording sink.
#include "Kadro2PanelDaemon/Account/PanelAccountService.h"
#include "Kadro2PanelDaemon/Account/Backend/SupabaseQueries.h"
#include "Kadro2PanelDaemon/AccountTesting/FakeAccountBackend.h"

#include "Kadro2PanelDaemon/tests/support/RecordingAnalyticsSink.h"

#include "KadroShared/Core/Async/ManualClock.h"
#include "KadroShared/Testing/LogCapture.h"
#include "KadroShared/Testing/ScopedEnvironment.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include <asio/co_spawn.hpp>
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/use_future.hpp>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace kadro {
namespace {

using namespace std::chrono_literals;
using testing::FakeAccountBackend;
using testing::ScopedEnvironment;
using Action = PanelAccountRequest::Action;

constexpr const char* serviceUserId = "5d41402a-bc4b-4a76-b971-9d911017c592";
// The same text answers a finish with no begin before it, a finish cut short by a new begin or a
// sign-out, and a finish repeated after a sign-in that succeeded, so the tests share one constant.
const std::string cancelledText = "Google sign-in was cancelled.";

using RecordingSink = testing::RecordingAnalyticsSink;

// Fields left out stay unset rather than empty, which lets a test send a request that lacks one.
// The order is e-mail, password, code, so a code request passes std::nullopt in the password's
// place.
PanelAccountRequest request(Action action, std::optional<std::string> email = std::nullopt,
                            std::optional<std::string> password = std::nullopt,
                            std::optional<std::string> code = std::nullopt) {
    PanelAccountRequest r;
    r.action = action;
    r.email = std::move(email);
    r.password = std::move(password);
    r.code = std::move(code);
    return r;
}

PanelAccountReply failure(std::string text) {
    return PanelAccountReply::failed(std::move(text));
}

// The id and e-mail must match those in signedInSession() below: the tests compare whole replies,
// so a change in one place has to be made in the other.
PanelAccountReply signedInReply() {
    return PanelAccountReply::signedIn(PanelAccount{serviceUserId, "ada@example.com"});
}

// The query items of a URL, in order, as "name=value" texts.
std::vector<std::string> queryItemsOf(const std::string& url) {
    // Splits on "&" after the first "?": "p?a=1&b=2" gives "a=1" and "b=2". A URL without "?"
    // gives no items, and a "&" at the very end adds no empty item. Nothing is percent-decoded.
    std::vector<std::string> items;
    const auto question = url.find('?');
    if (question == std::string::npos) return items;
    std::string_view rest = std::string_view(url).substr(question + 1);
    while (!rest.empty()) {
        const auto amp = rest.find('&');
        items.emplace_back(rest.substr(0, amp));
        if (amp == std::string_view::npos) break;
        rest.remove_prefix(amp + 1);
    }
    return items;
}

// Plays the browser with a plain blocking socket on the test's thread, while the fixture's runner
// thread serves the other end. A refused connection gives an empty reply, which a caller sees as
// the expected status text not being found.
std::string browserGet(std::uint16_t port, const std::string& target) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string reply;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        const std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        char buffer[4096];
        // Reads until the other end closes the connection (0) or an error (-1). The length headers
        // of the reply are not looked at, so a listener that kept the connection open would hold
        // the test here.
        for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
            reply.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return reply;
}

// Members are built in the order they are declared, and that order matters: the back end comes
// before the environment that carries its address, and the io context and its work guard come
// before the thread that runs them. Requests run on that one thread while the test's own thread
// waits on futures.
struct ServiceFixture : ::testing::Test {
    FakeAccountBackend backend;
    testing::ScratchFolder folder;
    // Held in an optional so that a test can swap the variable with emplace(), which destroys the
    // old scope before it makes the new one. The swap belongs before the first request, which is
    // when the service is built.
    std::optional<ScopedEnvironment> url{std::in_place, "SUPABASE_URL", backend.url().c_str()};
    std::optional<ScopedEnvironment> key{std::in_place, "SUPABASE_ANON_KEY", "anon-key-1234"};
    UserDefaults defaults{folder / "defaults.json"};
    norvi::analytics::Analytics analytics{defaults};
    std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
    // Sleeps on this clock wait for the test to advance it, so the sign-in timeout can be reached
    // without the real time passing.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(ManualClock::Sleeps::waitForAdvance);
    // Copied into the options when accounts() first builds the service. A change after the first
    // request has no effect.
    AppConfig::Values bundled;
    std::unique_ptr<PanelAccountService> service;

    asio::io_context io;
    // Keeps io.run() from returning while no request is pending. Without it the runner could end
    // before the first co_spawn, and each later future would wait for ever.
    asio::executor_work_guard<asio::io_context::executor_type> work{io.get_executor()};
    std::thread runner{[this] { io.run(); }};

    ServiceFixture() { analytics.start(sink); }
    ~ServiceFixture() override {
        // Goes through the io context and blocks for the answer, so it has to come before the
        // context is stopped and the thread joined. A test that made no request has no service,
        // and none is built just to sign out.
        if (service) handle(request(Action::signOut)); // ends any listener
        work.reset();
        io.stop();
        runner.join();
        // The reset has to be explicit: the service is declared before the context, so left to the
        // members' own destruction it would outlive the context. It also comes after the join,
        // when no coroutine can still be running in it.
        service.reset(); // its task handles refer to the context
    }
    // Builds the service on first use, not in the constructor, so that a test body can first
    // change the environment or the bundled values. Later calls return the same service, which
    // keeps its state between the requests of a test.
    PanelAccountService& accounts() {
        if (!service) {
            PanelAccountServiceOptions options;
            options.bundled = bundled;
            options.makeQueries = [this] {
                return std::make_shared<SupabaseQueries>(
                    SupabaseQueries::Options{folder / "PanelSession", {2s, 2s}});
            };
            options.listener = {clock, 3s};
            service = std::make_unique<PanelAccountService>(analytics, std::move(options));
        }
        return *service;
    }
    // Queues the request on the runner thread and returns at once, so a test can hold one request
    // open while it sends another. An exception that escapes the coroutine is rethrown by the
    // future's get().
    std::future<PanelAccountReply> start(PanelAccountRequest r) {
        return asio::co_spawn(io, accounts().handle(std::move(r)), asio::use_future);
    }
    // Blocks until the reply is there. Called from a handler on the runner thread it would
    // deadlock, as that is the one thread that could finish the request.
    PanelAccountReply handle(PanelAccountRequest r) { return start(std::move(r)).get(); }
    // Returns a copy made under the sink's lock, so the test can look through it while the runner
    // thread may still be recording.
    std::vector<std::string> calls() {
        std::lock_guard lock(sink->mutex);
        return sink->calls;
    }
    // Scripts the table query with one row whose login button is active, so in the tests that use
    // it the address alone decides whether the button is accepted.
    void scriptLoginButton(const std::string& buttonURL) {
        const Json button = {{"url", buttonURL}, {"is_active", true}};
        backend.on("GET /rest/v1/utils?limit=1&select=*",
                   {200, Json::array({{{"dynamic_components", {{"login_button", button}}}}})});
    }
    static Json signedInSession(const std::string& access = "access") {
        return FakeAccountBackend::session(
            FakeAccountBackend::user(serviceUserId, "ada@example.com", {{"product", "kadro"}}), access,
            "refresh");
    }
    // Nine is the length of "loopback=". The item "loopback_state=..." does not match, because it
    // has "_" where the "=" would be. Without such an item the port is 0.
    static std::uint16_t portOf(const std::string& page) {
        for (const auto& item : queryItemsOf(page))
            if (item.starts_with("loopback=")) return static_cast<std::uint16_t>(std::stoi(item.substr(9)));
        return 0;
    }
    // Fifteen is the length of "loopback_state="; a page without the item gives an empty text.
    static std::string stateOf(const std::string& page) {
        for (const auto& item : queryItemsOf(page))
            if (item.starts_with("loopback_state=")) return item.substr(15);
        return {};
    }
};

TEST_F(ServiceFixture, WithoutConfigurationInOneSourceNothingRuns) {
    url.emplace("SUPABASE_URL", nullptr);
    key.emplace("SUPABASE_ANON_KEY", nullptr);
    testing::LogCapture log;
    // All eight actions are sent with e-mail, password and code filled in, so a refusal cannot
    // come from a missing field.
    const Action actions[] = {Action::currentAccount,   Action::signIn,           Action::signUp,
                              Action::verifySignUpCode, Action::resendSignUpCode, Action::signOut,
                              Action::beginGoogleLogin, Action::finishGoogleLogin};
    for (const auto action : actions)
        EXPECT_EQ(handle(request(action, "ada@example.com", "pw", "1")),
                  failure("Accounts are not available in this build of the extension."));
    // Eight refused requests leave a single log line: the missing configuration is reported once,
    // not per request.
    EXPECT_EQ(log.messages("[Account]", "network").size(), 1u);
    EXPECT_EQ(log.messages("[Account]", "network").front(), "[Account] No Supabase secrets in this build");
    EXPECT_TRUE(backend.requests().empty());
}

// The environment still has the address while the key is found just among the bundled values. The
// two are not combined across sources, so the service behaves as if it had neither.
TEST_F(ServiceFixture, AddressAndKeyInDifferentSourcesCountAsNoConfiguration) {
    key.emplace("SUPABASE_ANON_KEY", nullptr);
    bundled = {{"SUPABASE_ANON_KEY", "anon-key-1234"}, {"SUPABASE_URL", ""}};
    EXPECT_EQ(handle(request(Action::signIn, "ada@example.com", "pw")).failure,
              "Accounts are not available in this build of the extension.");
    EXPECT_TRUE(backend.requests().empty());
}

TEST_F(ServiceFixture, RequiredFieldsAreCheckedInOrderBeforeTheBackEndIsAsked) {
    // The first case lacks both e-mail and password and expects the e-mail text, which fixes the
    // order of the checks. Sign-up, code and resend requests share the "sign in" wording.
    const struct {
        PanelAccountRequest request;
        std::string failure;
    } cases[] = {
        {request(Action::signIn, "", std::nullopt),
         "The extension was asked to sign in without an e-mail address."},
        {request(Action::signIn, "ada@example.com", std::nullopt),
         "The extension was asked to sign in without a password."},
        {request(Action::signUp, std::nullopt, "pw"),
         "The extension was asked to sign in without an e-mail address."},
        {request(Action::verifySignUpCode, "ada@example.com", std::nullopt, ""),
         "The extension was asked to sign in without a code."},
        {request(Action::resendSignUpCode), "The extension was asked to sign in without an e-mail address."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(handle(c.request), failure(c.failure)) << c.failure;
    EXPECT_TRUE(backend.requests().empty());

    // A message in the back end's answer reaches the user as it stands. The 500 below has an empty
    // body, so the fixed text of the login flow is used instead.
    backend.on("POST /auth/v1/token?grant_type=password", {400, {{"msg", "Invalid login credentials"}}});
    EXPECT_EQ(handle(request(Action::signIn, "ada@example.com", " ")), failure("Invalid login credentials"));
    // Index 0 is this sign-in, because none of the cases above sent a request.
    EXPECT_EQ(backend.requests().at(0).body["password"], " ") << "one space is a password";
    backend.on("POST /auth/v1/token?grant_type=password", {500, Json::object()});
    EXPECT_EQ(handle(request(Action::signIn, "ada@example.com", "pw")),
              failure("Login failed. Please try again."));
}

TEST_F(ServiceFixture, SignUpThenCodeSignsInAndReportsOneCompletedSignUp) {
    backend.on("POST /auth/v1/signup", {200, FakeAccountBackend::user(serviceUserId, "ada@example.com")});
    backend.on("POST /auth/v1/verify", {200, signedInSession()});
    // The scripted answer is a user with no session, so the sign-up is not complete yet and the
    // panel is asked for the code.
    EXPECT_EQ(handle(request(Action::signUp, "ada@example.com", "pw")), PanelAccountReply::askingForCode());
    EXPECT_EQ(backend.requests().at(0).body["data"], (Json{{"first_name", ""}, {"last_name", ""}}));

    EXPECT_EQ(handle(request(Action::verifySignUpCode, "ada@example.com", std::nullopt, "123456")),
              signedInReply());
    // The whole list is compared after both requests, so a second completion event or one sent
    // before the identify call would fail here.
    EXPECT_EQ(calls(), (std::vector<std::string>{"identify " + std::string(serviceUserId) +
                                                     " {\"email\":\"ada@example.com\"}",
                                                 "capture signup_completed {\"method\":\"email\"}"}));

    // Being told to wait before another code is sent counts as success: the 429 gives an empty
    // reply, not a failure.
    backend.on("POST /auth/v1/resend",
               {429, {{"msg", "For security purposes, you can only request this once every 60 seconds"}}});
    EXPECT_EQ(handle(request(Action::resendSignUpCode, "ada@example.com")), PanelAccountReply{});
}

TEST_F(ServiceFixture, SignedInAccountSurvivesUntilSignOutEvenWithTheBackEndDown) {
    backend.on("POST /auth/v1/token?grant_type=password", {200, signedInSession()});
    backend.on("GET /auth/v1/user", {200, FakeAccountBackend::user(serviceUserId, "ada@example.com")});
    EXPECT_EQ(handle(request(Action::currentAccount)), PanelAccountReply{});
    EXPECT_EQ(handle(request(Action::signIn, "ada@example.com", "pw")), signedInReply());
    EXPECT_EQ(handle(request(Action::currentAccount)), signedInReply());

    // The sign-out succeeds although the back end answers 503. The user route is still scripted to
    // answer 200, so the empty account below shows that the local session is gone.
    backend.on("POST /auth/v1/logout?scope=global", {503, {{"message", "unavailable"}}});
    EXPECT_EQ(handle(request(Action::signOut)), PanelAccountReply{});
    EXPECT_EQ(calls().back(), "reset");
    EXPECT_EQ(handle(request(Action::currentAccount)), PanelAccountReply{}) << "not signed back in";
}

TEST_F(ServiceFixture, BrowserSignInKeepsThePageItemsAndReturnsThroughTheListener) {
    scriptLoginButton("https://sign.example/{appname}/google?lang=en&from=panel");
    backend.on("POST /auth/v1/token?grant_type=refresh_token", {200, signedInSession("browser-access")});
    const auto begun = handle(request(Action::beginGoogleLogin));
    ASSERT_TRUE(begun.page) << begun.failure.value_or("");
    // The "{appname}" placeholder in the button's path has been filled in. The button's own query
    // items keep their order and the two loopback items follow them.
    EXPECT_TRUE(begun.page->starts_with("https://sign.example/kadro/google?"));
    const auto items = queryItemsOf(*begun.page);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0], "lang=en");
    EXPECT_EQ(items[1], "from=panel");
    const std::uint16_t port = portOf(*begun.page);
    const std::string state = stateOf(*begun.page);
    EXPECT_EQ(items[2], "loopback=" + std::to_string(port));
    EXPECT_EQ(items[3], "loopback_state=" + state);
    EXPECT_EQ(state.size(), 48u);

    auto finishing = start(request(Action::finishGoogleLogin));
    // The page returns a refresh token together with the state it was given. The service exchanges
    // that token for a session, which the body of the last back-end request confirms below.
    EXPECT_NE(browserGet(port, "/signin?token=browser-refresh&state=" + state).find("200 OK"),
              std::string::npos);
    // Waiting with a limit before get() turns a finish that hangs into a failed test instead of a
    // blocked run.
    ASSERT_EQ(finishing.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(finishing.get(), signedInReply());
    EXPECT_EQ(backend.requests().back().body, (Json{{"refresh_token", "browser-refresh"}}));
    EXPECT_EQ(handle(request(Action::finishGoogleLogin)), failure(cancelledText))
        << "the listener was let go";
}

TEST_F(ServiceFixture, ButtonThatIsMissingOrNotSecureIsUnavailable) {
    // Both buttons are marked active and are refused for their scheme; the empty table after the
    // loop covers the missing button.
    for (const char* buttonURL : {"http://sign.example/in", "file:///tmp/in"}) {
        scriptLoginButton(buttonURL);
        EXPECT_EQ(handle(request(Action::beginGoogleLogin)),
                  failure("Google sign-in is not available right now."))
            << buttonURL;
    }
    backend.on("GET /rest/v1/utils?limit=1&select=*", {200, Json::array()});
    EXPECT_EQ(handle(request(Action::beginGoogleLogin)),
              failure("Google sign-in is not available right now."));
}

TEST_F(ServiceFixture, ANewBeginOrASignOutCancelsTheWaitingFinish) {
    EXPECT_EQ(handle(request(Action::finishGoogleLogin)), failure(cancelledText)) << "finish without begin";

    scriptLoginButton("https://sign.example/in");
    const auto first = handle(request(Action::beginGoogleLogin));
    // Left pending on purpose. Requests start in the order they are queued on the single runner
    // thread, so this finish is under way before the second begin arrives.
    auto waitingOnFirst = start(request(Action::finishGoogleLogin));
    const auto second = handle(request(Action::beginGoogleLogin));
    ASSERT_EQ(waitingOnFirst.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(waitingOnFirst.get(), failure(cancelledText));
    ASSERT_TRUE(first.page && second.page);
    // Each begin has its own port and state, so a page opened for the first sign-in does not lead
    // to the second one's listener.
    EXPECT_NE(portOf(*first.page), portOf(*second.page));
    EXPECT_NE(stateOf(*first.page), stateOf(*second.page));

    auto waitingOnSecond = start(request(Action::finishGoogleLogin));
    // A timeout here shows that the finish is really waiting, so its end further down can be put
    // down to the sign-out.
    EXPECT_EQ(waitingOnSecond.wait_for(100ms), std::future_status::timeout);
    EXPECT_EQ(handle(request(Action::signOut)), PanelAccountReply{});
    ASSERT_EQ(waitingOnSecond.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(waitingOnSecond.get(), failure(cancelledText));
    EXPECT_EQ(handle(request(Action::finishGoogleLogin)), failure(cancelledText)) << "the same outcome again";
}

TEST_F(ServiceFixture, BrowserSignInTimesOutWithTheListenersText) {
    scriptLoginButton("https://sign.example/in");
    ASSERT_TRUE(handle(request(Action::beginGoogleLogin)).page);
    auto finishing = start(request(Action::finishGoogleLogin));
    // Waits up to 5 s (500 times 10 ms) for the finish to park its sleep on the manual clock, so
    // that the advance meets a wait already under way. The 300 s then pass at once.
    for (int i = 0; i < 500 && clock->parkedSleeps() == 0; ++i)
        std::this_thread::sleep_for(10ms);
    clock->advance(300s);
    ASSERT_EQ(finishing.wait_for(10s), std::future_status::ready);
    EXPECT_EQ(finishing.get(), failure("Google sign-in took too long. Try again."));
}

// Needs no fixture, as failureText() is static. Exception pointers let errors of different types
// share one table. A rejection keeps the back end's words, while an unrelated exception gives a
// general text, so the path in its message is not shown to the user.
TEST(PanelAccountServiceText, FailuresBecomeTheirTexts) {
    const struct {
        std::exception_ptr thrown;
        std::string text;
    } cases[] = {
        {std::make_exception_ptr(AuthError::failed(AuthError::Flow::signUp)),
         "Sign up failed. Please try again."},
        {std::make_exception_ptr(AuthError::failed(AuthError::Flow::verification)),
         "Verification failed. Please try again."},
        {std::make_exception_ptr(AuthError::failed(AuthError::Flow::googleSignIn)),
         "Google sign-in failed. Please try again."},
        {std::make_exception_ptr(AuthError::rejected("Token has expired or is invalid")),
         "Token has expired or is invalid"},
        {std::make_exception_ptr(AuthError::browserSignIn(BrowserSignInFailure::cannotListen)),
         "Google sign-in could not start on this Mac."},
        {std::make_exception_ptr(std::runtime_error("disk full at /home/ada")),
         "Something went wrong. Please try again."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PanelAccountService::failureText(c.thrown), c.text);
}

} // namespace
} // namespace kadro
