#include "Kadro2PanelUI/Notifications/InAppNotificationPresenterModel.h"

#include <asio/experimental/awaitable_operators.hpp>

namespace kadro {

using namespace asio::experimental::awaitable_operators;

InAppNotificationPresenterModel::InAppNotificationPresenterModel(InAppNotificationsManaging& store,
                                                                 std::shared_ptr<Clock> clock,
                                                                 bool canPresentPopup,
                                                                 bool showsCustomPopupsBig)
    : store_(store), clock_(std::move(clock)), canPresentPopup_(canPresentPopup),
      showsCustomPopupsBig_(showsCustomPopupsBig) {}

asio::awaitable<void> InAppNotificationPresenterModel::launch() {
    if (!canPresentPopup_) onboardingRanThisSession_ = true;
    co_await (clock_->sleep(settleDelay) && store_.refresh(InAppNotificationRefreshReason::launch));
    hasSettled_ = true;
    presentPopupIfAllowed();
}

void InAppNotificationPresenterModel::setCanPresentPopup(bool allowed) {
    canPresentPopup_ = allowed;
    if (!allowed) onboardingRanThisSession_ = true;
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
    if (hasSettled_ && canPresentPopup_ && !onboardingRanThisSession_) store_.presentPopupIfDue();
}

} // namespace kadro
