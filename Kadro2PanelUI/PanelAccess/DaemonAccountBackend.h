#pragma once
// The panel's account backend: each operation is one account command to the daemon, which holds the
// session with the hosted account service. The two hosted pages hang off the web base address.
#include "Kadro2PanelUI/PanelAccess/PanelAccountBackend.h"

#include "KadroShared/Models/Panel/PanelAccountReply.h"
#include "KadroShared/Models/Panel/PanelAccountRequest.h"

#include <functional>
#include <memory>

namespace kadro {

class KadroPanelClient;

class DaemonAccountBackend final : public PanelAccountBackend {
public:
    using ClientFactory = std::function<std::shared_ptr<KadroPanelClient>()>;

    static constexpr const char* notAnswering =
        "Kadro Extension did not answer. Quit Pro Tools and reopen it, then try again.";
    static constexpr const char* somethingWrong = "Something went wrong. Please try again.";
    static constexpr const char* resetPath = "/reset-password";
    static constexpr const char* onboardingPath = "/static/html/onboarding_kadro/kadro-onboarding.html";

    // The client is made by `makeClient` on the first request and kept; by default the product's.
    explicit DaemonAccountBackend(ClientFactory makeClient = {});

    asio::awaitable<std::optional<PanelAccount>> currentAccount() override;
    asio::awaitable<std::optional<PanelAccount>> signUp(std::string firstName, std::string lastName,
                                                        std::string email, std::string password,
                                                        bool wantsOffers) override;
    asio::awaitable<PanelAccount> verifySignUpCode(std::string email, std::string code) override;
    asio::awaitable<void> resendSignUpCode(std::string email) override;
    asio::awaitable<PanelAccount> signIn(std::string email, std::string password) override;
    std::optional<QUrl> passwordResetPage() const override;
    asio::awaitable<std::optional<QUrl>> beginGoogleLogin() override;
    asio::awaitable<PanelAccount> finishGoogleLogin() override;
    asio::awaitable<void> signOut() override;
    asio::awaitable<std::optional<QUrl>> onboardingPage() override;

    // Sends one request as the account command. A reply's failure text fails with that text; a failure
    // to encode, send or decode fails with `notAnswering` (the client keeps the cause as its error).
    asio::awaitable<PanelAccountReply> ask(PanelAccountRequest request);

    // The client, made now if it was not yet.
    std::shared_ptr<KadroPanelClient> client();

private:
    asio::awaitable<PanelAccount> askForAccount(PanelAccountRequest request);

    ClientFactory makeClient_;
    std::shared_ptr<KadroPanelClient> client_;
};

} // namespace kadro
