#pragma once
// The panel's one account state: the signed-in account, whether this computer ever had one, whether the
// welcome was dismissed, and the open account request with the action that waits for it. Operations go
// through the backend; results are kept in the defaults suite. Main thread only; observers are told
// before each change.
#include "Kadro2PanelUI/PanelAccess/PanelAccountBackend.h"

#include "KadroShared/Core/Async/CancelSource.h"
#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Async/TaskHandle.h"
#include "KadroShared/Core/Managers/ObservableObject.h"

#include <QSettings>

#include <chrono>
#include <functional>
#include <memory>

namespace kadro {

class PanelAccess final : public ObservableObject {
public:
    using Action = std::function<void()>;

    static constexpr const char* accountKey = "panel.access.account";
    static constexpr const char* hadAccountKey = "panel.access.hadAccount";
    static constexpr const char* welcomeSeenKey = "panel.access.welcomeSeen";
    static constexpr Duration requestDelay = std::chrono::milliseconds(350);

    PanelAccess(std::shared_ptr<PanelAccountBackend> backend, std::shared_ptr<QSettings> defaults,
                std::shared_ptr<Clock> clock);
    ~PanelAccess() override;
    PanelAccess(const PanelAccess&) = delete;
    PanelAccess& operator=(const PanelAccess&) = delete;

    // The process's instance over the daemon, made on first use (main thread).
    static PanelAccess& shared();

    const std::optional<PanelAccount>& account() const { return account_; }
    bool hadAccount() const { return hadAccount_; }
    bool welcomeSeen() const { return welcomeSeen_; }
    bool isAskingForAccount() const { return isAskingForAccount_; }
    const std::optional<std::string>& pendingTaskName() const { return pendingTaskName_; }
    bool hasPendingAction() const { return static_cast<bool>(pending_); }
    PanelAccountBackend& backend() const { return *backend_; }
    // The clock the account screens wait on.
    const std::shared_ptr<Clock>& clock() const { return clock_; }

    asio::awaitable<void> signIn(std::string email, std::string password);
    // True when an e-mailed code is needed next.
    asio::awaitable<bool> signUp(std::string firstName, std::string lastName, std::string email,
                                 std::string password, bool wantsOffers);
    asio::awaitable<void> verifySignUpCode(std::string email, std::string code);
    asio::awaitable<void> resendSignUpCode(std::string email);
    asio::awaitable<void> signInWithGoogle();
    asio::awaitable<void> signOut();
    // Never fails: a failure is logged and the account kept.
    asio::awaitable<void> refresh();
    // Never fails: a failure is logged and gives none.
    asio::awaitable<std::optional<QUrl>> onboardingPage();
    std::optional<QUrl> passwordResetPage() const { return backend_->passwordResetPage(); }

    // Opens an account request: `then` waits for the sign-in; the request shows after `requestDelay`.
    void ask(Action then);
    void dismissAccountRequest();
    void markWelcomeSeen();

    // True when a run may start now. Otherwise, with a deferred start, asks for an account naming `kind`
    // as the waiting task and runs the deferred start once signed in.
    bool admitRun(const std::string& jobID, const std::string& kind, Action deferredStart);

    // Opens a page in the user's browser: https, or http on the loopback interface.
    static bool openInBrowser(const QUrl& address);

private:
    void setAccount(std::optional<PanelAccount> account);
    void completeAccountRequest();
    void setAsking(bool value);
    void setPendingTaskName(std::optional<std::string> name);
    void cancelRequest();
    asio::awaitable<void> raiseRequestLater(std::shared_ptr<Clock> clock, CancelToken stop);

    std::shared_ptr<PanelAccountBackend> backend_;
    std::shared_ptr<QSettings> defaults_;
    std::shared_ptr<Clock> clock_;
    std::optional<PanelAccount> account_;
    bool hadAccount_ = false;
    bool welcomeSeen_ = false;
    bool isAskingForAccount_ = false;
    std::optional<std::string> pendingTaskName_;
    Action pending_;
    CancelSource requestStop_;
    TaskHandle requestTask_;
    // Cancelled when this state goes: a coroutine of it whose answer comes later touches nothing then.
    CancelSource lifetime_;
};

} // namespace kadro
