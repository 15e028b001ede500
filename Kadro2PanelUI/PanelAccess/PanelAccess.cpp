/*
 * Keeps the signed-in account, mirrors it in the settings, and holds back an action that needs an
 * account until there is one. admitRun or signOut calls ask(), which raises the account request
 * after a delay. A successful sign-in, by password, code or browser, stores the account first and
 * then calls completeAccountRequest, which closes the request and runs the waiting action.
 * Operations that change state after a suspension first check a lifetime token, because this
 * object may be gone by then.
 */
#include "Kadro2PanelUI/PanelAccess/PanelAccess.h"

#include "Kadro2PanelUI/Core/Errors/PanelError.h"
#include "Kadro2PanelUI/PanelAccess/DaemonAccountBackend.h"
#include "Kadro2PanelUI/Platform/DesktopHandOff.h"
#include "Kadro2PanelUI/Platform/PanelDefaults.h"

#include "KadroShared/Core/Async/CancelToken.h"
#include "KadroShared/Core/Async/ContinuousClock.h"
#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Coding/JsonText.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/ProductIdentifier.h"

#include <QDesktopServices>
#include <QHostAddress>

#include <asio/this_coro.hpp>

namespace kadro {

namespace {

// Missing, empty or undecodable text all mean no account, so a damaged setting can't stop
// construction.
std::optional<PanelAccount> storedAccount(const QSettings& defaults) {
    const QString text = defaults.value(PanelAccess::accountKey).toString();
    if (text.isEmpty()) return std::nullopt;
    try {
        return decode<PanelAccount>(Json::parse(text.toStdString()));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool isLoopback(const QUrl& address) {
    const QString host = address.host();
    // The name is compared separately because QHostAddress parses only numeric addresses; any
    // other name gives a null address, which is not loopback.
    return host == "localhost" || QHostAddress(host).isLoopback();
}

} // namespace

PanelAccess::PanelAccess(std::shared_ptr<PanelAccountBackend> backend, std::shared_ptr<QSettings> defaults,
                         std::shared_ptr<Clock> clock)
    : backend_(std::move(backend)), defaults_(std::move(defaults)), clock_(std::move(clock)) {
    welcomeSeen_ = defaults_->value(welcomeSeenKey).toBool();
    hadAccount_ = defaults_->value(hadAccountKey).toBool();
    account_ = storedAccount(*defaults_);
}

PanelAccess::~PanelAccess() {
    // Suspended operations hold copies of this token and return without touching members once it
    // is cancelled.
    lifetime_.cancel();
    cancelRequest();
}

PanelAccess& PanelAccess::shared() {
    MainExecutor::require("PanelAccess::shared");
    static PanelAccess instance(std::make_shared<DaemonAccountBackend>(),
                                std::shared_ptr<QSettings>(PanelDefaults::open(std::string(kProductIdentifier))),
                                ContinuousClock::shared());
    return instance;
}

void PanelAccess::setAccount(std::optional<PanelAccount> account) {
    objectWillChange();
    account_ = std::move(account);
    // The account is kept as JSON text, which storedAccount reads back at the next construction.
    if (account_)
        defaults_->setValue(accountKey, QString::fromStdString(encode(*account_).dump()));
    else
        defaults_->remove(accountKey);
    // Set with the first account and not cleared by signing out, so it records that there has ever
    // been one.
    if (account_ && !hadAccount_) {
        hadAccount_ = true;
        defaults_->setValue(hadAccountKey, true);
    }
    defaults_->sync();
}

void PanelAccess::setAsking(bool value) {
    if (isAskingForAccount_ == value) return;
    objectWillChange();
    isAskingForAccount_ = value;
}

void PanelAccess::setPendingTaskName(std::optional<std::string> name) {
    if (pendingTaskName_ == name) return;
    objectWillChange();
    pendingTaskName_ = std::move(name);
}

// Also runs when there is no waiting action, and then just closes the request.
void PanelAccess::completeAccountRequest() {
    cancelRequest();
    setAsking(false);
    // The action is taken out and the request fully closed before it runs. It may call admitRun or
    // ask() again, and clearing pending_ afterwards would lose what that call stored.
    Action action = std::move(pending_);
    pending_ = nullptr;
    setPendingTaskName(std::nullopt);
    Log::network().notice(std::string("[PanelAccess] Sign-in completed") +
                          (action ? "; the waiting action resumes" : ""));
    if (action) action();
}

asio::awaitable<void> PanelAccess::signIn(std::string email, std::string password) {
    // Token and backend are copied into locals before suspending, so neither is reached through
    // this object after it may have been destroyed.
    const CancelToken alive = lifetime_.token();
    // With an account already present the credentials are not sent; the call only completes the
    // request.
    if (!account_) {
        const auto backend = backend_;
        auto signing = backend->signIn(std::move(email), std::move(password));
        auto account = co_await std::move(signing);
        if (alive.isCancelled()) co_return;
        // The account must be in place before the request completes, or a resumed action that asks
        // admitRun would be turned away again.
        setAccount(std::move(account));
    }
    completeAccountRequest();
}

asio::awaitable<bool> PanelAccess::signUp(std::string firstName, std::string lastName, std::string email,
                                          std::string password, bool wantsOffers) {
    if (account_) {
        completeAccountRequest();
        co_return false;
    }
    const CancelToken alive = lifetime_.token();
    const auto backend = backend_;
    auto signing = backend->signUp(std::move(firstName), std::move(lastName), std::move(email),
                                    std::move(password), wantsOffers);
    auto account = co_await std::move(signing);
    if (alive.isCancelled()) co_return false;
    // True tells the caller that a code is still needed. Account and waiting action stay as they
    // are until verifySignUpCode succeeds.
    if (!account) co_return true;
    setAccount(std::move(account));
    completeAccountRequest();
    co_return false;
}

asio::awaitable<void> PanelAccess::verifySignUpCode(std::string email, std::string code) {
    const CancelToken alive = lifetime_.token();
    const auto backend = backend_;
    auto verifying = backend->verifySignUpCode(std::move(email), std::move(code));
    auto account = co_await std::move(verifying);
    if (alive.isCancelled()) co_return;
    setAccount(std::move(account));
    completeAccountRequest();
}

asio::awaitable<void> PanelAccess::resendSignUpCode(std::string email) {
    auto resending = backend_->resendSignUpCode(std::move(email));
    co_await std::move(resending);
}

asio::awaitable<void> PanelAccess::signInWithGoogle() {
    const CancelToken alive = lifetime_.token();
    const auto backend = backend_;
    auto beginning = backend->beginGoogleLogin();
    auto page = co_await std::move(beginning);
    // Without a page there is nothing to open, so this fails before the browser is involved.
    if (!page) throw PanelError(PanelFailure::googleUnavailable);
    if (alive.isCancelled()) co_return;
    Log::network().notice("[PanelAccess] Browser sign-in started");
    openInBrowser(*page);
    // Asked for only after the page has been handed to the browser, where the user signs in.
    auto finishing = backend->finishGoogleLogin();
    auto account = co_await std::move(finishing);
    if (alive.isCancelled()) co_return;
    setAccount(std::move(account));
    completeAccountRequest();
}

// If the backend fails, the exception leaves here before anything changes and the account stays.
asio::awaitable<void> PanelAccess::signOut() {
    const CancelToken alive = lifetime_.token();
    const auto backend = backend_;
    auto signing = backend->signOut();
    co_await std::move(signing);
    if (alive.isCancelled()) co_return;
    setAccount(std::nullopt);
    pending_ = nullptr;
    // Raises the account request again after the usual delay, with no action behind it.
    ask(nullptr);
}

asio::awaitable<void> PanelAccess::refresh() {
    const CancelToken alive = lifetime_.token();
    std::optional<PanelAccount> current;
    const auto backend = backend_;
    try {
        auto reading = backend->currentAccount();
        current = co_await std::move(reading);
    } catch (const std::exception& e) {
        Log::network().info(std::string("[PanelAccess] Session not checked: ") + e.what());
        // A failed check says nothing about the session, so the stored account is kept. Only a
        // successful answer without an account removes it.
        co_return;
    }
    if (alive.isCancelled()) co_return;
    // An unchanged account causes neither a notification nor a settings write.
    if (current != account_) setAccount(std::move(current));
}

// A failure is logged and becomes no value, so the caller sees the same result as when there is no
// page.
asio::awaitable<std::optional<QUrl>> PanelAccess::onboardingPage() {
    try {
        auto asking = backend_->onboardingPage();
        auto page = co_await std::move(asking);
        co_return page;
    } catch (const std::exception& e) {
        Log::network().info(std::string("[PanelAccess] No onboarding page: ") + e.what());
    }
    co_return std::nullopt;
}

void PanelAccess::ask(Action then) {
    // One action waits at a time: if run A and then run B are deferred, only B starts after
    // sign-in.
    pending_ = std::move(then);
    // The earlier timer is stopped before a new one starts, so the delay counts from the latest
    // call.
    cancelRequest();
    // A cancelled source can't serve the next request, so each one gets its own.
    requestStop_ = CancelSource();
    requestTask_ = spawn(MainExecutor::get(), raiseRequestLater(clock_, requestStop_.token()), "account request");
}

void PanelAccess::cancelRequest() {
    requestStop_.cancel();
    requestTask_.cancel();
}

// The task's cancellation reaches it through its strand, possibly after its sleep has ended and this
// state has gone: it reaches the state only while its token, cancelled at once, lets it.
asio::awaitable<void> PanelAccess::raiseRequestLater(std::shared_ptr<Clock> clock, CancelToken stop) {
    // The clock is a parameter held by the coroutine itself, so the sleep needs nothing from this
    // object.
    auto sleeping = clock->sleep(requestDelay);
    co_await std::move(sleeping);
    // Cancelled when this state went away or the request closed meanwhile.
    const auto state = co_await asio::this_coro::cancellation_state;
    if (!isCancelled(state) && !stop.isCancelled()) setAsking(true);
}

void PanelAccess::dismissAccountRequest() {
    cancelRequest();
    setAsking(false);
    // Dismissing drops the waiting action for good; a later sign-in won't start it.
    pending_ = nullptr;
    setPendingTaskName(std::nullopt);
    Log::network().notice("[PanelAccess] Account request dismissed");
}

void PanelAccess::markWelcomeSeen() {
    if (!welcomeSeen_) {
        objectWillChange();
        welcomeSeen_ = true;
    }
    defaults_->setValue(welcomeSeenKey, true);
    defaults_->sync();
}

// True lets the caller start the run itself. False means it must not: a given deferredStart is
// kept and called after sign-in, while without one the run is refused and no request is raised.
bool PanelAccess::admitRun(const std::string& jobID, const std::string& kind, Action deferredStart) {
    if (account_) return true;
    Log::network().notice("[PanelAccess] Run " + jobID + " waits for sign-in");
    if (deferredStart) {
        setPendingTaskName(kind);
        ask(std::move(deferredStart));
    }
    return false;
}

bool PanelAccess::openInBrowser(const QUrl& address) {
    // Plain http is opened directly only for this machine, such as a local development server.
    // Other addresses, including https on localhost, go through DesktopHandOff and its own limits.
    if (address.scheme() == "http" && isLoopback(address)) return QDesktopServices::openUrl(address);
    return DesktopHandOff::open(address);
}

} // namespace kadro
