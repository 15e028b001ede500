/*
 * Holds a notification list, dismissed ids and one presented popup in memory, and calls
 * objectWillChange before any of these or the seen mark changes. Popups are picked from
 * notifications(), which leaves dismissed entries out. The last seen and last popped ids together
 * decide whether a popup is still due. refresh only counts its calls.
 */
#pragma once
// A notification store whose list is set by hand: for previews of the views and for their tests. It
// never fetches; marks live in memory only.
#include "Kadro2PanelUI/Notifications/InAppNotificationsManaging.h"

#include <algorithm>
#include <set>

namespace kadro {

class StaticNotificationStore final : public InAppNotificationsManaging {
public:
    explicit StaticNotificationStore(std::vector<InAppNotification> list = {}, std::int64_t lastSeenID = 0)
        : list_(std::move(list)), lastSeenID_(lastSeenID) {}

    void setNotifications(std::vector<InAppNotification> list) {
        objectWillChange();
        list_ = std::move(list);
    }
    // Leaves lastPopped_ alone, so a popup put up by hand doesn't count as popped for
    // presentPopupIfDue.
    void present(std::optional<InAppNotification> popup) {
        objectWillChange();
        presented_ = std::move(popup);
    }
    int refreshes() const { return refreshes_; }

    // Dismissed ids outlive setNotifications: an id dismissed once stays hidden when a later list
    // contains it again.
    std::vector<InAppNotification> notifications() const override {
        std::vector<InAppNotification> out;
        for (const auto& n : list_)
            if (!dismissed_.contains(n.id)) out.push_back(n);
        return out;
    }
    std::int64_t lastSeenID() const override { return lastSeenID_; }
    bool hasUnread() const override {
        const auto first = current();
        return first && first->id > lastSeenID_;
    }
    const std::optional<InAppNotification>& presentedPopup() const override { return presented_; }
    asio::awaitable<void> refresh(InAppNotificationRefreshReason) override {
        ++refreshes_;
        co_return;
    }
    void markSeen() override {
        const auto first = current();
        // The mark only moves forward here, and observers hear nothing when it would stay put.
        if (!first || first->id <= lastSeenID_) return;
        objectWillChange();
        lastSeenID_ = first->id;
    }
    void presentPopupIfDue() override {
        if (presented_) return;
        // With seen mark 4 and popups 6 and 5 in that order, 6 is presented. After it closes, 5 is
        // not above lastPopped_ and stays away.
        for (const auto& n : notifications())
            if (n.delivery == InAppNotification::Delivery::popup &&
                n.id > std::max(lastSeenID_, lastPopped_)) {
                objectWillChange();
                presented_ = n;
                lastPopped_ = n.id;
                return;
            }
    }
    void dismissPopup() override {
        if (!presented_) return;
        objectWillChange();
        presented_.reset();
    }
    void dismiss(std::int64_t id) override {
        if (dismissed_.contains(id)) return;
        objectWillChange();
        dismissed_.insert(id);
    }

private:
    std::vector<InAppNotification> list_;
    std::set<std::int64_t> dismissed_;
    std::optional<InAppNotification> presented_;
    std::int64_t lastSeenID_ = 0;
    std::int64_t lastPopped_ = 0;
    int refreshes_ = 0;
};

} // namespace kadro
