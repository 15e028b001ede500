/*
 * Declares the store behind the abstract interface the views use, with its fetcher, token source,
 * settings and clock all passed in. The list itself lives only in memory and starts empty, while
 * the marks are read back from the settings on construction. Refreshing and presenting are
 * separate steps: a new list does not put a popup up until presentPopupIfDue() is called.
 */
#pragma once
// The panel's notifications: the newest ten the web service publishes, with the user's seen, popped
// and removed marks kept in the panel's defaults suite, and the popup on screen. Main thread only.
#include "Kadro2PanelUI/Notifications/InAppNotificationsFetching.h"
#include "Kadro2PanelUI/Notifications/InAppNotificationsManaging.h"

#include "KadroShared/Core/Async/Clock.h"

#include <QSettings>

#include <functional>
#include <memory>
#include <set>

namespace kadro {

class InAppNotificationStore final : public InAppNotificationsManaging {
public:
    using AccessTokenProvider = std::function<asio::awaitable<std::optional<std::string>>()>;

    // The saved marks are found under these three names; with a name changed, the marks users
    // already have are no longer read.
    static constexpr const char* lastSeenKey = "Kadro2.notifications.lastSeenID";
    static constexpr const char* lastPoppedKey = "Kadro2.notifications.lastPoppedID";
    static constexpr const char* dismissedKey = "Kadro2.notifications.dismissed";
    // Counted from the last successful fetch, and applied to becameActive only.
    static constexpr Duration refreshThrottle = std::chrono::seconds(900);
    static constexpr std::size_t capacity = 10;

    InAppNotificationStore(std::shared_ptr<InAppNotificationsFetching> fetcher,
                           AccessTokenProvider accessToken, std::shared_ptr<QSettings> defaults,
                           std::shared_ptr<Clock> clock);

    std::vector<InAppNotification> notifications() const override;
    std::int64_t lastSeenID() const override { return lastSeenID_; }
    bool hasUnread() const override;
    const std::optional<InAppNotification>& presentedPopup() const override { return presentedPopup_; }
    // Includes dismissed notifications, unlike notifications().
    const std::vector<InAppNotification>& received() const { return received_; }
    const std::set<std::int64_t>& dismissedIDs() const { return dismissedIDs_; }
    std::int64_t lastPoppedID() const { return lastPoppedID_; }

    asio::awaitable<void> refresh(InAppNotificationRefreshReason reason) override;
    void markSeen() override;
    void presentPopupIfDue() override;
    void dismissPopup() override;
    void dismiss(std::int64_t id) override;

    // Sorted by id, highest first (stable), one per id, at most `capacity`.
    static std::vector<InAppNotification> normalized(std::vector<InAppNotification> list);

private:
    std::optional<InAppNotification> duePopup() const;
    bool isThrottled(InAppNotificationRefreshReason reason) const;
    void apply(const InAppNotificationsResult& result);

    std::shared_ptr<InAppNotificationsFetching> fetcher_;
    AccessTokenProvider accessToken_;
    std::shared_ptr<QSettings> defaults_;
    std::shared_ptr<Clock> clock_;
    // Kept in the form normalized() returns; current() and hasUnread() rely on the highest id
    // coming first.
    std::vector<InAppNotification> received_;
    std::set<std::int64_t> dismissedIDs_;
    std::optional<InAppNotification> presentedPopup_;
    std::int64_t lastSeenID_ = 0;
    std::int64_t lastPoppedID_ = 0;
    // The reading of clock_ at the last successful fetch, empty before the first.
    std::optional<Duration> lastRefresh_;
    // Set for the whole of a refresh, across its awaits, so that two never overlap.
    bool isRefreshing_ = false;
};

} // namespace kadro
