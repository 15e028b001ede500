#pragma once
// The sign-in manager's interface: who is signed in, and the account flows. Observers hear of each
// change of `profile` before it happens.
#include "Kadro2PanelDaemon/Account/Backend/WebLoginButton.h"
#include "Kadro2PanelDaemon/Account/UserProfile.h"

#include "KadroShared/Core/Managers/ObservableObject.h"

#include <asio/awaitable.hpp>
#include <optional>
#include <string>

namespace kadro {

class AuthManaging : public ObservableObject {
public:
    virtual const std::optional<UserProfile>& profile() const = 0;

    // True when a stored session was verified and the profile loaded; never fails.
    virtual asio::awaitable<bool> restoreSession() = 0;
    // These throw AuthError.
    virtual asio::awaitable<void> signIn(std::string email, std::string password) = 0;
    virtual asio::awaitable<void> signUp(std::string firstName, std::string lastName, std::string email,
                                         std::string password) = 0;
    virtual asio::awaitable<void> verifySignUpCode(std::string email, std::string code) = 0;
    virtual asio::awaitable<void> signInWithRefreshToken(std::string refreshToken) = 0;
    // These never fail; their failures are logged.
    virtual asio::awaitable<void> resendSignUpCode(std::string email) = 0;
    virtual asio::awaitable<void> signOut() = 0;
    // The active browser sign-in button, else none.
    virtual asio::awaitable<std::optional<WebLoginButton>> googleLoginButton() = 0;
};

} // namespace kadro
