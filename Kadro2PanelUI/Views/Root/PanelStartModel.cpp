/*
 * Answers what the panel may show at start-up and starts the tasks behind it. The questions are
 * worked out afresh on each call from the client's trust, the account access, the route and the
 * workspace, so no copy here can go stale. Actions change those same objects, and slow work goes
 * to the shared task group. The account access may be null, and the methods that use it then
 * answer no or do nothing.
 */
#include "Kadro2PanelUI/Views/Root/PanelStartModel.h"

#include "Kadro2PanelUI/DaemonClient/KadroPanelClient.h"
#include "Kadro2PanelUI/PanelAccess/PanelAccess.h"
#include "Kadro2PanelUI/Views/Root/PanelTrustPolling.h"
#include "Kadro2PanelUI/Views/Root/PanelWorkspaceModel.h"
#include "Kadro2PanelUI/Views/Start/StartViewModel.h"

#include "KadroShared/Core/Utils/Log.h"

namespace kadro {

namespace {

using Kind = AppRoute::Kind;

} // namespace

// The services and the task group are kept by reference, so both must outlive this object; the
// workspace is shared.
PanelStartModel::PanelStartModel(const PanelContentServices& services,
                                 std::shared_ptr<PanelWorkspaceModel> workspace, TaskGroup& tasks,
                                 CancelToken alive)
    : services_(services), workspace_(std::move(workspace)), tasks_(tasks), alive_(std::move(alive)) {}

asio::awaitable<void> PanelStartModel::pollTrust() {
    return PanelTrustPolling::poll(services_.client, services_.clock);
}

// Asks a single question and leaves a running poll as it is.
void PanelStartModel::refreshTrustLater() {
    tasks_.spawn(PanelTrustPolling::askOnce(services_.client), "panel trust refresh");
}

void PanelStartModel::retryConnection() {
    refreshTrustLater();
}

void PanelStartModel::applicationBecameActive() {
    refreshTrustLater();
}

// The caller gets the handle, so it can cancel the polling; the account refresh below hands none
// out.
TaskHandle PanelStartModel::startTrustPolling() {
    return tasks_.spawn(pollTrust(), "trust polling");
}

void PanelStartModel::startAccountRefresh() {
    tasks_.spawn(refreshAccountOf(services_.access, alive_), "account refresh");
}

// Started later than asked: a model gone meanwhile asks nothing.
asio::awaitable<void> PanelStartModel::refreshAccountOf(PanelAccess* access, CancelToken alive) {
    if (!access || alive.isCancelled()) co_return;
    auto refresh = access->refresh();
    co_await std::move(refresh);
}

bool PanelStartModel::showsWelcome() const {
    // The trust is an optional: comparing it with true makes an empty value count as no, just like
    // false.
    return services_.access && !services_.access->welcomeSeen() && services_.client->trusted() == true &&
           services_.navigator->route().kind() == Kind::start;
}

void PanelStartModel::startFromWelcome() {
    if (!services_.access) return;
    // Marked before the page is fetched, so the mark does not depend on how the fetch ends.
    services_.access->markWelcomeSeen();
    tasks_.spawn(showOnboarding(workspace_, services_.access, services_.clock, false), "onboarding page");
}

// The onboarding page's address from the account service; after the settings closed, a moment later.
asio::awaitable<void> PanelStartModel::showOnboarding(std::weak_ptr<PanelWorkspaceModel> weak,
                                                      PanelAccess* access, std::shared_ptr<Clock> clock,
                                                      bool afterDelay) {
    // The weak pointer is tested here and locked again after the waits, so a waiting task does not
    // keep the workspace alive.
    if (weak.expired() || !access) co_return;
    auto asking = access->onboardingPage();
    const std::optional<QUrl> page = co_await std::move(asking);
    // The pause starts after the answer, so the two times add up: an answer after 200 ms shows the
    // page at about 550 ms.
    if (afterDelay) {
        auto pause = clock->sleep(onboardingReplayDelay);
        co_await std::move(pause);
    }
    // An empty answer is passed on as well and leaves the workspace with no page.
    if (auto again = weak.lock()) again->setOnboardingPage(page);
}

bool PanelStartModel::canPresentPopup() const {
    return services_.access && services_.access->welcomeSeen() && !workspace_->onboardingPage();
}

// An open workflow hides the sign-in but does not dismiss the request, so it can show once the
// workflow is gone.
bool PanelStartModel::showsSignIn() const {
    return services_.access && services_.access->isAskingForAccount() && !workspace_->workflowPresented();
}

void PanelStartModel::dismissSignIn() {
    if (services_.access) services_.access->dismissAccountRequest();
}

bool PanelStartModel::showsToolbarExtras() const {
    return services_.access && services_.access->welcomeSeen() && !workspace_->onboardingPage();
}

void PanelStartModel::openSettings() {
    if (services_.client->trusted() == true) workspace_->setSettingsPresented(true);
}

// Without an account access this just closes the settings, since the task ends at its first check.
void PanelStartModel::replayOnboarding() {
    workspace_->setSettingsPresented(false);
    tasks_.spawn(showOnboarding(workspace_, services_.access, services_.clock, true), "onboarding replay");
}

bool PanelStartModel::openDownload(const QUrl& address) const {
    // QUrl keeps the scheme in lower case, so one typed in capitals passes; an address with no
    // scheme is refused.
    if (address.scheme() != "https") {
        Log::general().notice("[Updates] Not opening a download address that is not https: " +
                              address.toDisplayString().toStdString());
        return false;
    }
    return services_.openURL(address);
}

bool PanelStartModel::acceptsDrop() const {
    return services_.client->trusted() == true && services_.navigator->route().kind() == Kind::start;
}

bool PanelStartModel::drop(const std::vector<std::filesystem::path>& files) {
    // Tested again at the drop itself, because trust or route may have changed since the drag was
    // accepted.
    if (!acceptsDrop()) return false;
    importAAFs(files);
    return true;
}

// The view model is a temporary that lives for this one call; the navigator is what carries the
// import on.
void PanelStartModel::importAAFs(const std::vector<std::filesystem::path>& files) const {
    StartViewModel(StartViewModel::navigating(services_.navigator)).importAAFs(files);
}

} // namespace kadro
