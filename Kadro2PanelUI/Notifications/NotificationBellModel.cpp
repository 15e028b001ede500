/*
 * Keeps what the bell shows as plain state, without touching a widget. The popover's opening and
 * closing all go through setShowingPopover(), which also marks the store's list as seen on
 * opening. Links and big pages close whatever they were opened from first.
 */
#include "Kadro2PanelUI/Notifications/NotificationBellModel.h"

#include <algorithm>

namespace kadro {

NotificationBellModel::NotificationBellModel(InAppNotificationsManaging& store, AvailableSize availableSize,
                                             OpenLink onOpenLink, bool opensPagesBig)
    : store_(store), availableSize_(std::move(availableSize)), onOpenLink_(std::move(onOpenLink)),
      opensPagesBig_(opensPagesBig) {}

std::vector<InAppNotification> NotificationBellModel::listed() const {
    std::vector<InAppNotification> out;
    for (auto& n : store_.notifications())
        if (const auto* custom = n.custom(); !custom || (custom->title && !custom->title->isEmpty()))
            out.push_back(n);
    return out;
}

NotificationBellModel::PopoverContent NotificationBellModel::popoverContent() const {
    if (!listed().empty()) return PopoverContent::list;
    // Reached with a current notification only when all that remain are custom ones without a
    // title.
    return store_.current() ? PopoverContent::content : PopoverContent::none;
}

QSizeF NotificationBellModel::space() const {
    const QSizeF available = availableSize_();
    // 358 × 780 leaves 326 × 660; a window smaller than the margins gives 0, not a negative size.
    return {std::max(0.0, available.width() - 32), std::max(0.0, available.height() - 120)};
}

void NotificationBellModel::press() {
    // Read before the popover opens, since opening raises this very mark through markSeen().
    if (!isShowingPopover_) seenBeforeOpening_ = store_.lastSeenID();
    setShowingPopover(!isShowingPopover_);
}

void NotificationBellModel::setShowingPopover(bool showing) {
    if (showing == isShowingPopover_) return;
    objectWillChange();
    isShowingPopover_ = showing;
    if (showing) store_.markSeen();
}

void NotificationBellModel::openLink(const QUrl& url) {
    setShowingPopover(false);
    onOpenLink_(url);
}

void NotificationBellModel::openPage(const InAppNotification& notification) {
    setShowingPopover(false);
    objectWillChange();
    bigPage_ = notification;
}

void NotificationBellModel::remove(const InAppNotification& notification) {
    store_.dismiss(notification.id);
    // Asks for all notifications, not listed(): if an untitled page remains, the popover stays and
    // shows that.
    if (store_.notifications().empty()) setShowingPopover(false);
}

void NotificationBellModel::openLinkFromPage(const QUrl& url) {
    closePage();
    onOpenLink_(url);
}

void NotificationBellModel::closePage() {
    // Makes a second call do nothing, as when a link closes the page and the sheet then reports
    // its own closing.
    if (!bigPage_) return;
    objectWillChange();
    bigPage_.reset();
}

} // namespace kadro
