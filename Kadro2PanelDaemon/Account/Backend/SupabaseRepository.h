#pragma once
// The account back end as the sign-in manager uses it. Every operation that fails throws exactly one
// BackendAuthError; verifiedSession() and googleLoginButton() never fail.
#include "Kadro2PanelDaemon/Account/Backend/BackendAuthError.h"
#include "Kadro2PanelDaemon/Account/Backend/BackendUserSession.h"
#include "Kadro2PanelDaemon/Account/Backend/WebLoginButton.h"

#include <asio/awaitable.hpp>
#include <optional>
#include <string>

namespace kadro {

class SupabaseRepository {
public:
    virtual ~SupabaseRepository() = default;

    virtual asio::awaitable<void> signUp(std::string firstName, std::string lastName, std::string email,
                                         std::string password) = 0;
    // None when the check answers with a user but no session.
    virtual asio::awaitable<std::optional<BackendUserSession>> verifySignUpCode(std::string email,
                                                                                std::string code) = 0;
    virtual asio::awaitable<void> resendSignUpCode(std::string email) = 0;
    virtual asio::awaitable<BackendUserSession> signIn(std::string email, std::string password) = 0;
    virtual asio::awaitable<BackendUserSession> signInWithRefreshToken(std::string refreshToken) = 0;
    virtual asio::awaitable<std::optional<BackendUserSession>> verifiedSession() = 0;
    virtual asio::awaitable<void> setProductMetadata(std::string product) = 0;
    virtual asio::awaitable<void> signOut() = 0;
    virtual asio::awaitable<std::optional<WebLoginButton>> googleLoginButton() = 0;
};

} // namespace kadro
