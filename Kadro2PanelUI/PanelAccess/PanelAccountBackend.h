#pragma once
// The account operations behind the panel's account state. The asynchronous ones fail with an error
// whose description is shown to the user as it stands.
#include "KadroShared/Models/Panel/PanelAccount.h"

#include <QUrl>

#include <asio/awaitable.hpp>
#include <optional>
#include <string>

namespace kadro {

class PanelAccountBackend {
public:
    virtual ~PanelAccountBackend() = default;

    // The account the back end holds a session for, or none.
    virtual asio::awaitable<std::optional<PanelAccount>> currentAccount() = 0;
    // The new account, or none when an e-mailed code must confirm it first.
    virtual asio::awaitable<std::optional<PanelAccount>> signUp(std::string firstName, std::string lastName,
                                                                std::string email, std::string password,
                                                                bool wantsOffers) = 0;
    virtual asio::awaitable<PanelAccount> verifySignUpCode(std::string email, std::string code) = 0;
    virtual asio::awaitable<void> resendSignUpCode(std::string email) = 0;
    virtual asio::awaitable<PanelAccount> signIn(std::string email, std::string password) = 0;
    virtual std::optional<QUrl> passwordResetPage() const = 0;
    // The browser sign-in page, or none when browser sign-in is not offered.
    virtual asio::awaitable<std::optional<QUrl>> beginGoogleLogin() = 0;
    // Returns once the browser sign-in has finished.
    virtual asio::awaitable<PanelAccount> finishGoogleLogin() = 0;
    virtual asio::awaitable<void> signOut() = 0;
    virtual asio::awaitable<std::optional<QUrl>> onboardingPage() = 0;
};

} // namespace kadro
