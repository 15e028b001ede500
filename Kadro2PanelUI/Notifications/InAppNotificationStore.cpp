/*
 * Fetches the notification list, cleans it and keeps it beside three saved marks: the highest id
 * seen, the last id popped up and the ids dismissed. refresh() awaits a token, then the list, and
 * hands the result to apply(), which replaces received_ only on a success that differs. The views
 * read that list through notifications(), which leaves out dismissed ids, and duePopup() picks
 * from the same filtered list. Each change calls objectWillChange() before it touches a field, and
 * changed marks are written to the settings at once.
 */
#include "Kadro2PanelUI/Notifications/InAppNotificationStore.h"

#include "Kadro2PanelUI/Notifications/PanelNotifications.h"

#include "KadroShared/Core/Async/MainExecutor.h"

#include <algorithm>
#include <cmath>

namespace kadro {

namespace {

std::int64_t storedInteger(const QSettings& defaults, const char* key) {
    bool ok = false;
    const auto value = defaults.value(key).toLongLong(&ok);
    // A missing or unreadable value counts as 0, the same as a mark that was never set.
    return ok ? value : 0;
}

std::optional<std::int64_t> integerOf(const QVariant& value) {
    // The stored type is checked first because toLongLong() would also convert text; a string such
    // as "12" is refused here.
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toLongLong();
    case QMetaType::Double: {
        const double number = value.toDouble();
        // 3.0 passes and 3.5 does not; NaN fails too, as it never equals itself. The bound lies
        // below 2^53, so each whole number let through is exact.
        if (std::trunc(number) != number || std::abs(number) > 9.0e15) return std::nullopt;
        return static_cast<std::int64_t>(number);
    }
    default:
        return std::nullopt;
    }
}

// One element that is no integer discards the whole list.
std::set<std::int64_t> storedDismissed(const QSettings& defaults) {
    const QVariant value = defaults.value(InAppNotificationStore::dismissedKey);
    if (value.typeId() != QMetaType::QVariantList) return {};
    std::set<std::int64_t> ids;
    for (const QVariant& element : value.toList()) {
        auto id = integerOf(element);
        if (!id) return {};
        ids.insert(*id);
    }
    return ids;
}

} // namespace

InAppNotificationStore::InAppNotificationStore(std::shared_ptr<InAppNotificationsFetching> fetcher,
                                               AccessTokenProvider accessToken,
                                               std::shared_ptr<QSettings> defaults,
                                               std::shared_ptr<Clock> clock)
    : fetcher_(std::move(fetcher)), accessToken_(std::move(accessToken)), defaults_(std::move(defaults)),
      clock_(std::move(clock)) {
    lastSeenID_ = storedInteger(*defaults_, lastSeenKey);
    lastPoppedID_ = storedInteger(*defaults_, lastPoppedKey);
    dismissedIDs_ = storedDismissed(*defaults_);
    defaults_->remove("Kadro2.notifications.recent");
    defaults_->remove("Kadro2.notifications.last");
    defaults_->sync();
}

std::vector<InAppNotification> InAppNotificationStore::notifications() const {
    std::vector<InAppNotification> out;
    for (const auto& notification : received_)
        if (!dismissedIDs_.contains(notification.id)) out.push_back(notification);
    return out;
}

bool InAppNotificationStore::hasUnread() const {
    const auto first = current();
    // With no current notification 0 is compared, which is not above a mark of 0 or more.
    return (first ? first->id : 0) > lastSeenID_;
}

std::optional<InAppNotification> InAppNotificationStore::duePopup() const {
    // A notification pops up only if it is newer than both marks. With 12 seen and 9 popped, a
    // popup with id 11 stays quiet and one with id 13 is due.
    const auto after = std::max(lastSeenID_, lastPoppedID_);
    for (const auto& notification : notifications())
        if (notification.delivery == InAppNotification::Delivery::popup && notification.id > after)
            return notification;
    return std::nullopt;
}

bool InAppNotificationStore::isThrottled(InAppNotificationRefreshReason reason) const {
    // Without an earlier success there is nothing to measure from, so becameActive goes through.
    if (reason != InAppNotificationRefreshReason::becameActive || !lastRefresh_) return false;
    return clock_->now() - *lastRefresh_ < refreshThrottle;
}

asio::awaitable<void> InAppNotificationStore::refresh(InAppNotificationRefreshReason reason) {
    MainExecutor::require("InAppNotificationStore::refresh");
    // A call made while another refresh is running returns at once and does not wait for that
    // one's list.
    if (isRefreshing_ || isThrottled(reason)) co_return;
    isRefreshing_ = true;
    // A default-made result would hold an empty list and read as a success, so this starts out as
    // a failure.
    InAppNotificationsResult result = WebServiceError::unreachable();
    try {
        auto token = co_await accessToken_();
        result = co_await fetcher_->recent(std::move(token));
    } catch (...) {
        // Left set, the flag would turn away each later refresh.
        isRefreshing_ = false;
        throw;
    }
    apply(result);
    isRefreshing_ = false;
}

void InAppNotificationStore::apply(const InAppNotificationsResult& result) {
    if (const auto* failure = std::get_if<InAppNotificationsError>(&result)) {
        PanelNotifications::notificationsLog().notice("notifications: keeping what is on screen after " +
                                                      failure->description());
        return;
    }
    // Set on success even if the list is unchanged, but not after a failure, so the next
    // activation may try again straight away.
    lastRefresh_ = clock_->now();
    auto list = normalized(std::get<std::vector<InAppNotification>>(result));
    if (list == received_) return;
    objectWillChange();
    received_ = std::move(list);
}

std::vector<InAppNotification> InAppNotificationStore::normalized(std::vector<InAppNotification> list) {
    // Sorting puts equal ids side by side, as std::unique needs; being stable, it keeps the one
    // received first. Ids 5, 7, 5 become 7, 5. The cut to capacity comes last so that duplicates
    // take up no places.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.id > b.id; });
    list.erase(
        std::unique(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.id == b.id; }),
        list.end());
    if (list.size() > capacity) list.resize(capacity);
    return list;
}

void InAppNotificationStore::markSeen() {
    const auto first = current();
    if (!first || lastSeenID_ >= first->id) return;
    objectWillChange();
    lastSeenID_ = first->id;
    defaults_->setValue(lastSeenKey, QVariant::fromValue<qlonglong>(lastSeenID_));
    defaults_->sync();
}

void InAppNotificationStore::presentPopupIfDue() {
    if (presentedPopup_) return;
    auto due = duePopup();
    if (!due) return;
    objectWillChange();
    presentedPopup_ = std::move(due);
    // Saved when the popup is presented, not when it is closed, so it does not pop up again after
    // a restart.
    lastPoppedID_ = presentedPopup_->id;
    defaults_->setValue(lastPoppedKey, QVariant::fromValue<qlonglong>(lastPoppedID_));
    defaults_->sync();
}

void InAppNotificationStore::dismissPopup() {
    if (!presentedPopup_) return;
    objectWillChange();
    presentedPopup_.reset();
}

void InAppNotificationStore::dismiss(std::int64_t id) {
    if (dismissedIDs_.contains(id)) return;
    objectWillChange();
    dismissedIDs_.insert(id);
    // Only dismissed ids still in received_ are written, which keeps the saved list within
    // capacity. With 3 and 12 dismissed and only 12 received, 12 alone is stored, while
    // dismissedIDs_ keeps both.
    QVariantList stored;
    for (const auto dismissed : dismissedIDs_) // ascending
        if (std::any_of(received_.begin(), received_.end(), [&](const auto& n) { return n.id == dismissed; }))
            stored.append(QVariant::fromValue<qlonglong>(dismissed));
    defaults_->setValue(dismissedKey, stored);
    defaults_->sync();
}

} // namespace kadro
