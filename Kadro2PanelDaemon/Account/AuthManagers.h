#pragma once
// The daemon's sign-in manager over the account back end. Back-end refusals keep their words
// (AuthError::rejected); every other failure becomes the flow's failure with one log line. After each
// sign-in the account's "product" tag is brought up to date by a task of its own.
#include "Kadro2PanelDaemon/Account/AuthError.h"
#include "Kadro2PanelDaemon/Account/AuthManaging.h"
#include "Kadro2PanelDaemon/Account/Backend/SupabaseRepository.h"

#include "KadroShared/Core/Async/TaskHandle.h"

#include <memory>

namespace kadro {

class AuthManagers final : public AuthManaging {
public:
    explicit AuthManagers(std::shared_ptr<SupabaseRepository> repository);

    const std::optional<UserProfile>& profile() const override { return profile_; }

    asio::awaitable<bool> restoreSession() override;
    asio::awaitable<void> signIn(std::string email, std::string password) override;
    asio::awaitable<void> signUp(std::string firstName, std::string lastName, std::string email,
                                 std::string password) override;
    asio::awaitable<void> verifySignUpCode(std::string email, std::string code) override;
    asio::awaitable<void> signInWithRefreshToken(std::string refreshToken) override;
    asio::awaitable<void> resendSignUpCode(std::string email) override;
    asio::awaitable<void> signOut() override;
    asio::awaitable<std::optional<WebLoginButton>> googleLoginButton() override;

    // The tag to write for the tag a session carries: "kadro" and "all" stay, "brelo" becomes "all",
    // anything else (none included) becomes "kadro".
    static std::optional<std::string> productMetadata(const std::optional<std::string>& replacing);
    // The last product-tag write started, if any.
    const TaskHandle& productMetadataWrite() const { return productMetadataWrite_; }

private:
    void signedIn(const BackendUserSession& session, const Executor& executor);
    void setProfile(std::optional<UserProfile> profile);
    static AuthError authError(const BackendAuthError& failure, AuthError::Flow flow);

    std::optional<UserProfile> profile_;
    TaskHandle productMetadataWrite_;
    std::shared_ptr<SupabaseRepository> repository_;
};

} // namespace kadro
