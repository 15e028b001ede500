/*
 * Lets popups through at one gate: launch() and currentChanged() both end in
 * presentPopupIfAllowed(), which turns to the store only when no flag stands in the way. What the
 * store then presents comes out through overlayPopup() or sheetPopup(), never both. The
 * LaunchInterruptions record is kept up to date on the way.
 */
#include "Kadro2PanelUI/Notifications/InAppNotificationPresenterModel.h"

#include <asio/experimental/awaitable_operators.hpp>

#include <utility>

namespace kadro {

using namespace asio::experimental::awaitable_operators;

InAppNotificationPresenterModel::InAppNotificationPresenterModel(InAppNotificationsManaging& store,
                                                                 std::shared_ptr<Clock> clock,
                                                                 bool canPresentPopup,
                                                                 bool showsCustomPopupsBig,
                                                                 LaunchInterruptions& interruptions)
    : store_(store), clock_(std::move(clock)), interruptions_(interruptions), canPresentPopup_(canPresentPopup),
      showsCustomPopupsBig_(showsCustomPopupsBig) {}

asio::awaitable<void> InAppNotificationPresenterModel::launch() {
    if (canPresentPopup_)
        interruptions_.popupsAllowed();
    else
        forbidPopups();
    // Both run at once, and the slower one decides when this goes on. A list arriving early is
    // held back because hasSettled_ is still false, so the check below has to be made again here.
    co_await (clock_->sleep(settleDelay) && store_.refresh(InAppNotificationRefreshReason::launch));
    hasSettled_ = true;
    presentPopupIfAllowed();
}

void InAppNotificationPresenterModel::setCanPresentPopup(bool allowed) {
    // std::exchange stores the new value and returns the old one, so a repeated true does not call
    // popupsAllowed() twice.
    const bool changed = allowed != std::exchange(canPresentPopup_, allowed);
    if (!allowed)
        forbidPopups();
    else if (changed)
        interruptions_.popupsAllowed();
}

void InAppNotificationPresenterModel::forbidPopups() {
    // Nothing here clears this flag, so a later setCanPresentPopup(true) lowers isOnboardingUp but
    // brings no popup back.
    onboardingRanThisSession_ = true;
    interruptions_.isOnboardingUp = true;
}

void InAppNotificationPresenterModel::presentedPopupChanged() {
    if (store_.presentedPopup()) interruptions_.hasShownNotificationPopup = true;
}

bool InAppNotificationPresenterModel::opensBig(const InAppNotification& notification) const {
    return showsCustomPopupsBig_ && notification.custom();
}

std::optional<InAppNotification> InAppNotificationPresenterModel::overlayPopup() const {
    const auto& popup = store_.presentedPopup();
    if (!popup || opensBig(*popup)) return std::nullopt;
    return popup;
}

std::optional<InAppNotification> InAppNotificationPresenterModel::sheetPopup() const {
    const auto& popup = store_.presentedPopup();
    if (!popup || !opensBig(*popup)) return std::nullopt;
    return popup;
}

void InAppNotificationPresenterModel::presentPopupIfAllowed() {
    if (!hasSettled_ || !canPresentPopup_ || onboardingRanThisSession_ || interruptions_.hasShownUpdatePrompt)
        return;
    store_.presentPopupIfDue();
    presentedPopupChanged();
}

} // namespace kadro
