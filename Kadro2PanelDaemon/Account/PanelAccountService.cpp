/*
 * Answers account requests by driving the sign-in manager, and turns what is thrown while an
 * action runs into a reply with text for the user. handle() first checks that the back end is
 * configured, then perform() runs the action, building the manager on first use. A browser sign-in
 * takes two requests: begin opens a listener and gives the page to open, finish waits for that
 * listener's token and signs in with it. Both share google_, which a new begin, a sign-out or the
 * destructor cancels. Completed sign-ins go through identifiedAccount(), so analytics knows the
 * account.
 */
#include "Kadro2PanelDaemon/Account/PanelAccountService.h"

// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "Kadro2PanelDaemon/Account/Backend/SupabaseQueries.h"
#include "Kadro2PanelDaemon/Account/WebAddress.h"

#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Models/Analytics/AnalyticsEvent.h"

#include <asio/this_coro.hpp>
#include <cstdlib>

namespace kadro {

namespace {

using Action = PanelAccountRequest::Action;

constexpr std::string_view urlKey = "SUPABASE_URL";
constexpr std::string_view keyKey = "SUPABASE_ANON_KEY";

bool holdsBoth(const AppConfig::Values& values) {
    const auto filled = [&](std::string_view name) {
        const auto found = values.find(name);
        return found != values.end() && !found->second.empty();
    };
    return filled(urlKey) && filled(keyKey);
}

// An unset variable is left out, while one set to nothing is kept as an empty text, which
// holdsBoth() turns down.
AppConfig::Values processConfiguration() {
    AppConfig::Values values;
    for (const auto name : {urlKey, keyKey})
        if (const char* value = std::getenv(std::string(name).c_str())) values.emplace(name, value);
    return values;
}

// The field's text when it is there and not empty (no trimming); `field` names it for the user.
std::string required(const std::optional<std::string>& value, const std::string& field) {
    if (!value || value->empty()) throw AuthError::missing(field);
    return *value;
}

const std::string emailField = "an e-mail address";
const std::string passwordField = "a password";
const std::string codeField = "a code";

std::string flowFailureText(AuthError::Flow flow) {
    switch (flow) {
    case AuthError::Flow::signUp:
        return "Sign up failed. Please try again.";
    case AuthError::Flow::signIn:
        return "Login failed. Please try again.";
    case AuthError::Flow::verification:
        return "Verification failed. Please try again.";
    case AuthError::Flow::googleSignIn:
        return "Google sign-in failed. Please try again.";
    }
    // Reached for a flow that has no text of its own above.
    return std::string(PanelAccountService::genericFailureText);
}

} // namespace

PanelAccountService::PanelAccountService(norvi::analytics::Analytics& analytics, Options options)
    : analytics_(analytics), options_(std::move(options)) {}

PanelAccountService::~PanelAccountService() {
    // Dropping google_ alone would not end the sign-in, because the listener's running accept loop
    // holds it too. cancel() closes the port and wakes whoever waits.
    if (google_) google_->cancel();
}

// One source must hold both values: an address in the environment and a key in the bundled set do
// not count as a pair. The answer is kept, so a later change to the environment is not seen.
bool PanelAccountService::hasSecrets() {
    if (!hasSecrets_)
        hasSecrets_ = holdsBoth(processConfiguration()) ||
                      holdsBoth(options_.bundled.value_or(AppConfig::bundledSecrets()));
    return *hasSecrets_;
}

// perform() gets here only after handle() has found the configuration, so the default queries are
// not built without it.
AuthManagers& PanelAccountService::auth() {
    if (!auth_) {
        auto queries = options_.makeQueries ? options_.makeQueries() : std::make_shared<SupabaseQueries>();
        auth_ = std::make_unique<AuthManagers>(std::move(queries));
    }
    return *auth_;
}

std::string PanelAccountService::failureText(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const AuthError& error) {
        // A rejected request shows the message carried by the error, and a failed one shows a
        // fixed text for its flow. Other AuthErrors show their own description; exceptions of
        // other types fall through to the generic text.
        if (error.kind() == AuthError::Kind::rejected) return error.message();
        if (error.kind() == AuthError::Kind::failed) return flowFailureText(error.flow());
        return error.what();
    } catch (...) {
    }
    return std::string(genericFailureText);
}

asio::awaitable<PanelAccountReply> PanelAccountService::handle(PanelAccountRequest request) {
    if (!hasSecrets()) {
        // Said once: every account request of the run meets the same answer.
        if (!unavailableLogged_.exchange(true))
            Log::network().notice("[Account] No Supabase secrets in this build");
        co_return PanelAccountReply::failed(std::string(unavailableText));
    }
    PanelAccountReply reply;
    std::exception_ptr failure;
    try {
        auto performing = perform(std::move(request));
        reply = co_await std::move(performing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) reply = PanelAccountReply::failed(failureText(failure));
    co_return reply;
}

// Does not build the manager: before its first use there is no account, just as when no profile is
// loaded.
std::optional<PanelAccount> PanelAccountService::account() const {
    if (!auth_ || !auth_->profile()) return std::nullopt;
    return PanelAccount{auth_->profile()->id, auth_->profile()->email};
}

std::optional<PanelAccount> PanelAccountService::identifiedAccount() {
    auto signedIn = account();
    if (signedIn) analytics_.identify(signedIn->userId, signedIn->email);
    return signedIn;
}

asio::awaitable<PanelAccountReply> PanelAccountService::perform(PanelAccountRequest request) {
    auto& manager = auth();
    switch (request.action) {
    case Action::currentAccount: {
        auto restoring = manager.restoreSession();
        const bool restored = co_await std::move(restoring);
        // A session that cannot be restored is not a failure here; the reply just carries no
        // account.
        co_return PanelAccountReply::signedIn(restored ? identifiedAccount() : std::nullopt);
    }
    case Action::signIn: {
        // The fields are checked before the manager is called, so an empty one throws without a
        // sign-in attempt. With both missing, the e-mail address is the one reported.
        auto email = required(request.email, emailField);
        auto password = required(request.password, passwordField);
        auto signingIn = manager.signIn(std::move(email), std::move(password));
        co_await std::move(signingIn);
        co_return PanelAccountReply::signedIn(identifiedAccount());
    }
    case Action::signUp: {
        auto email = required(request.email, emailField);
        auto password = required(request.password, passwordField);
        // The names are optional and go on as empty texts when absent, unlike the e-mail address
        // and password.
        auto signingUp = manager.signUp(request.firstName.value_or(""), request.lastName.value_or(""),
                                        std::move(email), std::move(password));
        co_await std::move(signingUp);
        co_return PanelAccountReply::askingForCode();
    }
    case Action::verifySignUpCode: {
        auto email = required(request.email, emailField);
        auto code = required(request.code, codeField);
        auto verifying = manager.verifySignUpCode(std::move(email), std::move(code));
        co_await std::move(verifying);
        // The account is identified before the event is captured, so that the event is recorded
        // for that account.
        auto signedIn = identifiedAccount();
        analytics_.capture("signup_completed",
                           AnalyticsEvent{AnalyticsEvent::SignupCompleted{}}.properties());
        co_return PanelAccountReply::signedIn(std::move(signedIn));
    }
    case Action::resendSignUpCode: {
        auto email = required(request.email, emailField);
        auto resending = manager.resendSignUpCode(std::move(email));
        co_await std::move(resending);
        co_return PanelAccountReply{};
    }
    case Action::signOut: {
        // Comes before the sign-out so that a finish still waiting for the browser ends with
        // `cancelled` and cannot sign in again afterwards.
        if (google_) google_->cancel();
        auto signingOut = manager.signOut();
        co_await std::move(signingOut);
        analytics_.reset();
        co_return PanelAccountReply{};
    }
    case Action::beginGoogleLogin: {
        auto beginning = beginGoogleLogin();
        co_return PanelAccountReply::opening(co_await std::move(beginning));
    }
    case Action::finishGoogleLogin: {
        auto finishing = finishGoogleLogin();
        co_return co_await std::move(finishing);
    }
    }
    // Reached only when `action` holds a value outside the cases above.
    co_return PanelAccountReply::failed(std::string(genericFailureText));
}

asio::awaitable<std::string> PanelAccountService::beginGoogleLogin() {
    // The older sign-in ends before the first suspension, so its waiting finish fails at once and
    // does not wait for the new button to be read.
    if (google_) google_->cancel();
    google_.reset();
    auto reading = auth().googleLoginButton();
    const auto button = co_await std::move(reading);
    if (!button) throw AuthError::googleUnavailable();
    const auto executor = co_await asio::this_coro::executor;
    auto listener = LoopbackSignInListener::make("Kadro", executor, options_.listener);
    auto starting = listener->start();
    const std::uint16_t port = co_await std::move(starting);
    std::optional<WebAddress> page = WebAddress::parse(button->url);
    // The page learns where to send the browser back: with port 49152 the item is "loopback" with
    // "49152", and the listener's state goes next to it as "loopback_state". The port exists only
    // after start(), so the address cannot be built earlier.
    if (page && page->isSecureOrLoopback()) page = page->appendingQueryItem("loopback", std::to_string(port));
    if (page) page = page->appendingQueryItem("loopback_state", listener->state());
    if (!page || !page->isSecureOrLoopback()) {
        // The listener is already accepting at this point, so it must be cancelled or its port
        // would stay open with nobody waiting.
        listener->cancel();
        throw AuthError::googleUnavailable();
    }
    // Another begin may have kept its listener while this one waited: the newest wins.
    if (google_) google_->cancel();
    google_ = std::move(listener);
    co_return page->text();
}

asio::awaitable<PanelAccountReply> PanelAccountService::finishGoogleLogin() {
    // Without a begin before it, or after its listener was already used up, finish reports a
    // cancelled sign-in.
    if (!google_) throw AuthError::browserSignIn(BrowserSignInFailure::cancelled);
    // The copy keeps the listener alive during the wait, in which a begin may put another one into
    // google_.
    const auto listener = google_;
    auto waiting = listener->wait(options_.googleWait);
    const auto result = co_await std::move(waiting);
    // Cleared only if it is still the listener waited for; a newer one belongs to a later begin
    // and must stay for its own finish.
    if (google_ == listener) google_.reset();
    auto signingIn = auth().signInWithRefreshToken(result.refreshToken);
    co_await std::move(signingIn);
    co_return PanelAccountReply::signedIn(identifiedAccount());
}

} // namespace kadro
