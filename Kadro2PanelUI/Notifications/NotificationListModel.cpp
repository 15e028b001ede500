/*
 * Turns the notification list it is given into display rows and routes what the user does with
 * them. Presses, links and removals go out through the callbacks given at construction; what the
 * model changes itself is the list, the hovered id and the page opened in place. Each such change
 * calls objectWillChange() before the assignment, so an observer reading at that moment still sees
 * the old state. Calls that would change nothing return before that call.
 */
#include "Kadro2PanelUI/Notifications/NotificationListModel.h"

#include <algorithm>

namespace kadro {

NotificationListModel::NotificationListModel(std::int64_t unreadAbove, QSizeF space, OpenLink onOpenLink,
                                             std::optional<OpenPage> onOpenPage, Dismiss onDismiss)
    : unreadAbove_(unreadAbove), space_(space), onOpenLink_(std::move(onOpenLink)),
      onOpenPage_(std::move(onOpenPage)), onDismiss_(std::move(onDismiss)) {}

void NotificationListModel::setNotifications(std::vector<InAppNotification> notifications) {
    if (notifications == notifications_) return;
    objectWillChange();
    notifications_ = std::move(notifications);
}

double NotificationListModel::listWidth() const {
    return std::min(space_.width(), widthCap);
}

// Less the row's insets (16 each side), the dot column (14) and the remove column (22).
double NotificationListModel::textWidth() const {
    // At the 320 cap this leaves 320 - 68 = 252 for text. The three widths must match what
    // rowWidget() lays out.
    return std::max(0.0, listWidth() - 32 - 14 - 22);
}

QSizeF NotificationListModel::pageSpace() const {
    // A space 400 high leaves the page 364; one lower than the button gives 0, not a negative
    // height.
    return {space_.width(), std::max(0.0, space_.height() - backButtonHeight)};
}

std::vector<NotificationListModel::Row> NotificationListModel::rows() const {
    std::vector<Row> out;
    for (const auto& n : notifications_) {
        // The comparison is strict: with unreadAbove_ at 5, id 5 is read and id 6 unread.
        Row row{n, n.custom() != nullptr, n.id > unreadAbove_, {}, {}, {}, {}, std::nullopt};
        row.accessibilityValue = row.isUnread ? "Unread" : "";
        if (const auto* standard = n.standard()) {
            row.title = standard->title;
            row.body = standard->body;
            row.toolTip = standard->body;
            if (standard->hasCallToAction()) row.callToActionTitle = standard->callToActionTitle;
        } else {
            // The dereference relies on content that is not standard being custom.
            const auto& custom = *n.custom();
            row.title = custom.title.value_or(QString());
            row.body = custom.summary.value_or(QString());
            row.toolTip = "Open " + custom.title.value_or("the notification");
        }
        out.push_back(std::move(row));
    }
    return out;
}

void NotificationListModel::open(const InAppNotification& notification) {
    if (!notification.custom()) return;
    // A caller that takes the page itself leaves openedPage_ unset, so the list stays in place.
    if (onOpenPage_) {
        (*onOpenPage_)(notification);
        return;
    }
    objectWillChange();
    // Kept as a copy, so the page stays open even if a later setNotifications() drops its entry.
    openedPage_ = notification;
}

void NotificationListModel::back() {
    if (!openedPage_) return;
    objectWillChange();
    openedPage_.reset();
}

void NotificationListModel::openCallToAction(const InAppNotification& notification) {
    if (const auto* standard = notification.standard(); standard && standard->hasCallToAction())
        onOpenLink_(*standard->callToActionURL);
}

void NotificationListModel::pointerEntered(std::int64_t id) {
    const auto found = std::find_if(notifications_.begin(), notifications_.end(),
                                    [id](const auto& n) { return n.id == id; });
    // Standard rows never become hovered, and neither does an id that has left the list.
    if (found == notifications_.end() || !found->custom() || hoveredID_ == id) return;
    objectWillChange();
    hoveredID_ = id;
}

void NotificationListModel::pointerLeft(std::int64_t id) {
    // If the next row's enter comes before this row's leave, the late leave must not clear the new
    // hover.
    if (hoveredID_ != id) return;
    objectWillChange();
    hoveredID_.reset();
}

} // namespace kadro
