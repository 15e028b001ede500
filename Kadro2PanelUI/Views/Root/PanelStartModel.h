#pragma once
// The start-up's part of the root model: the daemon's trust asked for while the panel shows, the account
// refreshed, the welcome and the onboarding page it leads to, the sign-in request, the toolbar's items
// and the files dropped on the panel. Main thread only; its tasks run in the root's group and hold what
// they change weakly.
#include "Kadro2PanelUI/Views/Root/PanelContentServices.h"

#include "KadroShared/Core/Async/CancelToken.h"
#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Async/TaskGroup.h"
#include "KadroShared/Core/Async/TaskHandle.h"

#include <QUrl>

#include <asio/awaitable.hpp>
#include <filesystem>
#include <memory>
#include <vector>

namespace kadro {

class PanelWorkspaceModel;

class PanelStartModel final {
public:
    static constexpr Duration trustPollInterval = std::chrono::milliseconds(250); // PanelTrustPolling's
    static constexpr Duration onboardingReplayDelay = std::chrono::milliseconds(350);

    // `alive` is cancelled when the root model goes.
    PanelStartModel(const PanelContentServices& services, std::shared_ptr<PanelWorkspaceModel> workspace,
                    TaskGroup& tasks, CancelToken alive);
    PanelStartModel(const PanelStartModel&) = delete;
    PanelStartModel& operator=(const PanelStartModel&) = delete;

    // Asks for trust now and 0.25 s after every answer until it is granted; ends when cancelled.
    asio::awaitable<void> pollTrust();
    // The connection view's "Retry", and the host application becoming active.
    void retryConnection();
    void applicationBecameActive();
    // The trust polling and the account refresh, started as the root model's tasks (the root view, while
    // it shows).
    TaskHandle startTrustPolling();
    void startAccountRefresh();
    bool showsWelcome() const;
    // The welcome's start: marks it seen, then fetches the onboarding page to show.
    void startFromWelcome();
    bool canPresentPopup() const;
    bool showsSignIn() const;
    void dismissSignIn();

    // The update item and the bell show once the welcome is passed and no onboarding page is up.
    bool showsToolbarExtras() const;
    // Opens the settings once the daemon reported trust; before that nothing happens.
    void openSettings();
    void replayOnboarding();
    // Opens an update's download page; an address that is not https is refused with one log line.
    bool openDownload(const QUrl& address) const;

    bool acceptsDrop() const;
    // True when the drop is taken; its AAFs go the start screen's road.
    bool drop(const std::vector<std::filesystem::path>& files);
    void importAAFs(const std::vector<std::filesystem::path>& files) const;

private:
    void refreshTrustLater();
    // Main-thread tasks; each holds what it changes weakly across its waits.
    static asio::awaitable<void> showOnboarding(std::weak_ptr<PanelWorkspaceModel> weak, PanelAccess* access,
                                                std::shared_ptr<Clock> clock, bool afterDelay);
    static asio::awaitable<void> refreshAccountOf(PanelAccess* access, CancelToken alive);

    const PanelContentServices& services_;
    std::shared_ptr<PanelWorkspaceModel> workspace_;
    TaskGroup& tasks_;
    CancelToken alive_;
};

} // namespace kadro
