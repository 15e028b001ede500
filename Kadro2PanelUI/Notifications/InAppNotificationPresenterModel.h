#pragma once
// When a notification pops up: after the launch refresh and the settle delay (whichever ends later),
// only while the host allows popups and never again in this view's life once it has forbidden them.
// Custom pages open big (the page sheet), standard ones as the overlay card. It keeps its side of the
// launch interruptions and holds popups back once an update prompt has been shown. Main thread only.
#include "Kadro2PanelUI/Notifications/InAppNotificationsManaging.h"
#include "Kadro2PanelUI/Notifications/LaunchInterruptions.h"

#include "KadroShared/Core/Async/Clock.h"

#include <memory>

namespace kadro {

class InAppNotificationPresenterModel {
public:
    static constexpr Duration settleDelay = std::chrono::milliseconds(1150);

    InAppNotificationPresenterModel(InAppNotificationsManaging& store, std::shared_ptr<Clock> clock,
                                    bool canPresentPopup, bool showsCustomPopupsBig = true,
                                    LaunchInterruptions& interruptions = LaunchInterruptions::shared());

    InAppNotificationsManaging& store() const { return store_; }
    bool hasSettled() const { return hasSettled_; }
    bool onboardingRanThisSession() const { return onboardingRanThisSession_; }
    bool canPresentPopup() const { return canPresentPopup_; }

    // The view came on screen.
    asio::awaitable<void> launch();
    // The host became the active application.
    asio::awaitable<void> becameActive() {
        return store_.refresh(InAppNotificationRefreshReason::becameActive);
    }
    // The store's current notification changed.
    void currentChanged() { presentPopupIfAllowed(); }
    // The store's presented popup may have changed.
    void presentedPopupChanged();
    void setCanPresentPopup(bool allowed);

    bool opensBig(const InAppNotification& notification) const;
    // The presented popup as the overlay card, or as the page sheet.
    std::optional<InAppNotification> overlayPopup() const;
    std::optional<InAppNotification> sheetPopup() const;

private:
    void presentPopupIfAllowed();
    void forbidPopups();

    InAppNotificationsManaging& store_;
    std::shared_ptr<Clock> clock_;
    LaunchInterruptions& interruptions_;
    bool canPresentPopup_;
    bool showsCustomPopupsBig_;
    bool hasSettled_ = false;
    bool onboardingRanThisSession_ = false;
};

} // namespace kadro
