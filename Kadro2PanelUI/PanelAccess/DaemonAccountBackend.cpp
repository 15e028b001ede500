/*
 * Turns each account operation into a request sent through one lazily made daemon client, and the
 * reply into an account, a page or an error. Requests go through ask(), which settles transport
 * failures and the daemon's own failure texts. Operations that must end with an account add
 * askForAccount on top. The password reset and onboarding pages are built locally from the web
 * address without asking the daemon.
 */
#include "Kadro2PanelUI/PanelAccess/DaemonAccountBackend.h"

#include "Kadro2PanelUI/Core/Errors/PanelError.h"
#include "Kadro2PanelUI/DaemonClient/KadroPanelClient.h"
#include "Kadro2PanelUI/Platform/PanelWebBase.h"

#include "KadroShared/Core/Utils/Log.h"

namespace kadro {

namespace {

using Action = PanelAccountRequest::Action;

PanelAccountRequest requestOf(Action action) {
    PanelAccountRequest request;
    request.action = action;
    return request;
}

} // namespace

DaemonAccountBackend::DaemonAccountBackend(ClientFactory makeClient) : makeClient_(std::move(makeClient)) {}

std::shared_ptr<KadroPanelClient> DaemonAccountBackend::client() {
    // An empty factory means the product's own client. The result is kept, so later requests share
    // one client.
    if (!client_) client_ = makeClient_ ? makeClient_() : KadroPanelClient::make();
    return client_;
}

asio::awaitable<PanelAccountReply> DaemonAccountBackend::ask(PanelAccountRequest request) {
    // The local pointer keeps the client alive while the request is suspended.
    auto panelClient = client();
    std::optional<PanelAccountReply> reply;
    try {
        auto sending = panelClient->request<PanelAccountReply>(KadroCommand::account, std::move(request));
        reply = co_await std::move(sending);
    } catch (const std::exception& e) {
        // The cause goes only to the log; the caller gets the general text thrown below.
        Log::network().info(std::string("[PanelAccess] Account command failed: ") + e.what());
    }
    // Both errors are thrown outside the try: inside it, the catch would swallow the daemon's
    // failure text and report notAnswering instead.
    if (!reply) throw PanelError(notAnswering);
    if (reply->failure) throw PanelError(*reply->failure);
    co_return std::move(*reply);
}

asio::awaitable<PanelAccount> DaemonAccountBackend::askForAccount(PanelAccountRequest request) {
    auto asking = ask(std::move(request));
    auto reply = co_await std::move(asking);
    // A reply with neither a failure nor an account can't satisfy callers that were promised one.
    if (!reply.account) throw PanelError(somethingWrong);
    co_return std::move(*reply.account);
}

// A reply without an account is a normal answer here, unlike in askForAccount, and comes back as
// no value.
asio::awaitable<std::optional<PanelAccount>> DaemonAccountBackend::currentAccount() {
    auto reply = co_await ask(requestOf(Action::currentAccount));
    co_return std::move(reply.account);
}

// The last argument, the wish for offers, is not sent to the daemon.
asio::awaitable<std::optional<PanelAccount>> DaemonAccountBackend::signUp(std::string firstName,
                                                                          std::string lastName,
                                                                          std::string email,
                                                                          std::string password, bool) {
    auto request = requestOf(Action::signUp);
    request.email = std::move(email);
    request.password = std::move(password);
    request.firstName = std::move(firstName);
    request.lastName = std::move(lastName);
    auto reply = co_await ask(std::move(request));
    // No value tells the caller that a code must be entered first. This is checked before the
    // account, so needsCode wins even if both are present; a missing needsCode counts as false.
    if (reply.needsCode.value_or(false)) co_return std::nullopt;
    if (!reply.account) throw PanelError(somethingWrong);
    co_return std::move(reply.account);
}

asio::awaitable<PanelAccount> DaemonAccountBackend::verifySignUpCode(std::string email, std::string code) {
    auto request = requestOf(Action::verifySignUpCode);
    request.email = std::move(email);
    request.code = std::move(code);
    // Not a coroutine itself: the request is built at once and moved into the returned awaitable,
    // which keeps its own copy.
    return askForAccount(std::move(request));
}

asio::awaitable<void> DaemonAccountBackend::resendSignUpCode(std::string email) {
    auto request = requestOf(Action::resendSignUpCode);
    request.email = std::move(email);
    // The reply's content is dropped, but a failure in it still throws from ask().
    co_await ask(std::move(request));
}

asio::awaitable<PanelAccount> DaemonAccountBackend::signIn(std::string email, std::string password) {
    auto request = requestOf(Action::signIn);
    request.email = std::move(email);
    request.password = std::move(password);
    return askForAccount(std::move(request));
}

std::optional<QUrl> DaemonAccountBackend::passwordResetPage() const {
    return PanelWebBase::appending(PanelWebBase::address(), resetPath);
}

asio::awaitable<std::optional<QUrl>> DaemonAccountBackend::beginGoogleLogin() {
    auto reply = co_await ask(requestOf(Action::beginGoogleLogin));
    // A reply without a page is passed on as no value, leaving the caller to choose the error.
    if (!reply.page) co_return std::nullopt;
    co_return QUrl(QString::fromStdString(*reply.page));
}

asio::awaitable<PanelAccount> DaemonAccountBackend::finishGoogleLogin() {
    return askForAccount(requestOf(Action::finishGoogleLogin));
}

asio::awaitable<void> DaemonAccountBackend::signOut() {
    co_await ask(requestOf(Action::signOut));
}

asio::awaitable<std::optional<QUrl>> DaemonAccountBackend::onboardingPage() {
    co_return PanelWebBase::appending(PanelWebBase::address(), onboardingPath);
}

} // namespace kadro
