#pragma once
// Answers the panel's account requests (command 0x19). Every failure becomes the reply's `failure`
// text; without the back end's address and key in one configuration source nothing runs at all.
// Bound to one serial executor (the daemon's main one): requests interleave only where they wait.
#include "Kadro2PanelDaemon/Account/AuthManagers.h"
#include "Kadro2PanelDaemon/Account/LoopbackSignInListener.h"

#include "NorviAnalyticsKit/Analytics.h"

#include "KadroShared/Core/Config/AppConfig.h"
#include "KadroShared/Models/Panel/PanelAccountReply.h"
#include "KadroShared/Models/Panel/PanelAccountRequest.h"

#include <functional>
#include <memory>
#include <atomic>
#include <optional>

namespace kadro {

struct PanelAccountServiceOptions {
    // The secrets property list's values; AppConfig::bundledSecrets() when absent.
    std::optional<AppConfig::Values> bundled;
    // The back end; SupabaseQueries over the default session folder when empty.
    std::function<std::shared_ptr<SupabaseRepository>()> makeQueries;
    Duration googleWait = std::chrono::seconds(300);
    LoopbackSignInOptions listener{};
};

class PanelAccountService {
public:
    using Options = PanelAccountServiceOptions;
    static constexpr std::string_view unavailableText =
        "Accounts are not available in this build of the extension.";
    static constexpr std::string_view genericFailureText = "Something went wrong. Please try again.";

    explicit PanelAccountService(
        norvi::analytics::Analytics& analytics = norvi::analytics::Analytics::shared(), Options options = {});
    // Ends a browser sign-in still listening.
    ~PanelAccountService();
    PanelAccountService(const PanelAccountService&) = delete;
    PanelAccountService& operator=(const PanelAccountService&) = delete;

    asio::awaitable<PanelAccountReply> handle(PanelAccountRequest request);

    // The reply text for what an action threw.
    static std::string failureText(std::exception_ptr failure);

private:
    bool hasSecrets();
    AuthManagers& auth();
    asio::awaitable<PanelAccountReply> perform(PanelAccountRequest request);
    std::optional<PanelAccount> account() const;
    std::optional<PanelAccount> identifiedAccount();
    asio::awaitable<std::string> beginGoogleLogin();
    asio::awaitable<PanelAccountReply> finishGoogleLogin();

    norvi::analytics::Analytics& analytics_;
    Options options_;
    std::optional<bool> hasSecrets_;
    std::atomic<bool> unavailableLogged_{false};
    std::unique_ptr<AuthManagers> auth_;
    std::shared_ptr<LoopbackSignInListener> google_;
};

} // namespace kadro
