#pragma once
// The notification store as the views use it: main thread only, observers told before each change.
#include "Kadro2PanelUI/Notifications/InAppNotification.h"
#include "Kadro2PanelUI/Notifications/InAppNotificationRefreshReason.h"

#include "KadroShared/Core/Managers/ObservableObject.h"

#include <asio/awaitable.hpp>

namespace kadro {

class InAppNotificationsManaging : public ObservableObject {
public:
    // Not dismissed, newest first.
    virtual std::vector<InAppNotification> notifications() const = 0;
    virtual std::int64_t lastSeenID() const = 0;
    virtual bool hasUnread() const = 0;
    virtual const std::optional<InAppNotification>& presentedPopup() const = 0;

    // Never fails; a failed fetch leaves everything as it was.
    virtual asio::awaitable<void> refresh(InAppNotificationRefreshReason reason) = 0;
    virtual void markSeen() = 0;
    virtual void presentPopupIfDue() = 0;
    virtual void dismissPopup() = 0;
    virtual void dismiss(std::int64_t id) = 0;

    // The first of `notifications()`.
    std::optional<InAppNotification> current() const {
        auto list = notifications();
        if (list.empty()) return std::nullopt;
        return std::move(list.front());
    }
};

} // namespace kadro
