#pragma once
// The daemon's one road to the hosted account back end, over its published REST interface. The
// session answer (tokens, "expires_at", user) is kept under "norvi-panel-session" in the session
// storage and refreshed first once it has expired. Requests run on the worker pool; the address and
// key come from the configuration on the first operation (the account service checks them first).
#include "Kadro2PanelDaemon/Account/Backend/BackendHttpClient.h"
#include "Kadro2PanelDaemon/Account/Backend/PanelSharedSessionStorage.h"
#include "Kadro2PanelDaemon/Account/Backend/SupabaseRepository.h"

#include <filesystem>
#include <memory>
#include <mutex>

namespace kadro {

class SupabaseQueries final : public SupabaseRepository {
public:
    static constexpr std::string_view storageKey = "norvi-panel-session";

    struct Options {
        std::filesystem::path storageDirectory = PanelSharedSessionStorage::defaultDirectory();
        BackendHttpTuning tuning{};
    };

    SupabaseQueries() : SupabaseQueries(Options{}) {}
    explicit SupabaseQueries(Options options);
    ~SupabaseQueries() override;

    asio::awaitable<void> signUp(std::string firstName, std::string lastName, std::string email,
                                 std::string password) override;
    asio::awaitable<std::optional<BackendUserSession>> verifySignUpCode(std::string email,
                                                                        std::string code) override;
    asio::awaitable<void> resendSignUpCode(std::string email) override;
    asio::awaitable<BackendUserSession> signIn(std::string email, std::string password) override;
    asio::awaitable<BackendUserSession> signInWithRefreshToken(std::string refreshToken) override;
    asio::awaitable<std::optional<BackendUserSession>> verifiedSession() override;
    asio::awaitable<void> setProductMetadata(std::string product) override;
    // The stored session is removed whatever the back end answers.
    asio::awaitable<void> signOut() override;
    asio::awaitable<std::optional<WebLoginButton>> googleLoginButton() override;

private:
    class Client;
    Client& client();

    Options options_;
    std::shared_ptr<Client> client_;
};

} // namespace kadro
