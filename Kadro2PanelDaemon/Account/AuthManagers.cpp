#include "Kadro2PanelDaemon/Account/AuthManagers.h"

#include "KadroShared/Core/Utils/Log.h"

#include <asio/this_coro.hpp>

namespace kadro {

namespace {

using Flow = AuthError::Flow;

// Writes the tag; holds the back end, not the manager, which may be gone by then.
asio::awaitable<void> writeProductTag(std::shared_ptr<SupabaseRepository> repository, std::string tag) {
    try {
        auto operation = repository->setProductMetadata(tag);
        co_await std::move(operation);
        Log::network().info("[Auth] Product metadata set to " + tag);
    } catch (const BackendAuthError& error) {
        Log::network().error("[Auth] Product metadata not updated: " + error.text());
    }
}

} // namespace

AuthManagers::AuthManagers(std::shared_ptr<SupabaseRepository> repository)
    : repository_(std::move(repository)) {}

std::optional<std::string> AuthManagers::productMetadata(const std::optional<std::string>& replacing) {
    if (replacing == "kadro" || replacing == "all") return std::nullopt;
    if (replacing == "brelo") return "all";
    return "kadro";
}

void AuthManagers::setProfile(std::optional<UserProfile> profile) {
    objectWillChange();
    profile_ = std::move(profile);
}

void AuthManagers::signedIn(const BackendUserSession& session, const Executor& executor) {
    setProfile(UserProfile{session.userId, session.email});
    if (auto tag = productMetadata(session.product))
        productMetadataWrite_ =
            spawn(executor, writeProductTag(repository_, std::move(*tag)), "product metadata");
}

AuthError AuthManagers::authError(const BackendAuthError& failure, Flow flow) {
    if (failure.kind() == BackendAuthError::Kind::rejected) return AuthError::rejected(failure.message());
    Log::network().error("[Auth] " + std::string(enumText(flow)) + " failed: " + failure.text());
    return AuthError::failed(flow);
}

asio::awaitable<bool> AuthManagers::restoreSession() {
    auto operation = repository_->verifiedSession();
    const auto session = co_await std::move(operation);
    if (!session) {
        setProfile(std::nullopt);
        co_return false;
    }
    const auto executor = co_await asio::this_coro::executor;
    signedIn(*session, executor);
    co_return true;
}

asio::awaitable<void> AuthManagers::signIn(std::string email, std::string password) {
    std::optional<BackendUserSession> session;
    std::optional<AuthError> failure;
    try {
        auto operation = repository_->signIn(std::move(email), std::move(password));
        session = co_await std::move(operation);
    } catch (const BackendAuthError& error) {
        failure = authError(error, Flow::signIn);
    }
    if (failure) throw *failure;
    const auto executor = co_await asio::this_coro::executor;
    signedIn(*session, executor);
}

asio::awaitable<void> AuthManagers::signUp(std::string firstName, std::string lastName, std::string email,
                                           std::string password) {
    std::optional<AuthError> failure;
    try {
        auto operation = repository_->signUp(std::move(firstName), std::move(lastName), std::move(email),
                                             std::move(password));
        co_await std::move(operation);
    } catch (const BackendAuthError& error) {
        failure = authError(error, Flow::signUp);
    }
    if (failure) throw *failure;
}

asio::awaitable<void> AuthManagers::verifySignUpCode(std::string email, std::string code) {
    std::optional<BackendUserSession> session;
    std::optional<AuthError> failure;
    try {
        auto operation = repository_->verifySignUpCode(std::move(email), std::move(code));
        session = co_await std::move(operation);
        if (!session) failure = AuthError::failed(Flow::verification);
    } catch (const BackendAuthError& error) {
        failure = authError(error, Flow::verification);
    }
    if (failure) throw *failure;
    const auto executor = co_await asio::this_coro::executor;
    signedIn(*session, executor);
}

asio::awaitable<void> AuthManagers::signInWithRefreshToken(std::string refreshToken) {
    std::optional<BackendUserSession> session;
    try {
        auto operation = repository_->signInWithRefreshToken(std::move(refreshToken));
        session = co_await std::move(operation);
    } catch (const BackendAuthError& error) {
        Log::network().error("[Auth] Google sign-in failed: " + error.text());
    }
    if (!session) throw AuthError::failed(Flow::googleSignIn);
    const auto executor = co_await asio::this_coro::executor;
    signedIn(*session, executor);
}

asio::awaitable<void> AuthManagers::resendSignUpCode(std::string email) {
    try {
        auto operation = repository_->resendSignUpCode(std::move(email));
        co_await std::move(operation);
    } catch (const BackendAuthError& error) {
        Log::network().error("[Auth] Resend code failed: " + error.text());
    }
}

asio::awaitable<void> AuthManagers::signOut() {
    try {
        auto operation = repository_->signOut();
        co_await std::move(operation);
    } catch (const BackendAuthError& error) {
        Log::network().error("[Auth] Sign out reached the server with an error: " + error.text());
    }
    setProfile(std::nullopt);
}

asio::awaitable<std::optional<WebLoginButton>> AuthManagers::googleLoginButton() {
    auto operation = repository_->googleLoginButton();
    auto button = co_await std::move(operation);
    if (!button || !button->isActive) co_return std::nullopt;
    co_return button;
}

} // namespace kadro
